/*
 * Defines the classes of the three television script actions declared in the header.
 */
#include "gestures/actions/apple_tv_actions.h"

ENGINE_DEFINE_CLASS(AppleTVForceSelection, "AppleTVForceSelection")
ENGINE_DEFINE_CLASS(AppleTVRecalculateConnections, "AppleTVRecalculateConnections")
ENGINE_DEFINE_CLASS(AppleTVToggleCursor, "AppleTVToggleCursor")
