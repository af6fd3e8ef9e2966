/*
 * Defines Listener's class once for the tests sharing the header.
 */
#include "engine/animation/animation_fixture.h"  // tests/engine/animation

ENGINE_DEFINE_CLASS(animation_test::Listener, "AnimationTestListener")
