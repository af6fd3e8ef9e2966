/*
 * Gives WaitForTrigger its engine class definition, under its dotted name.
 */
#include "lorekit/triggers/wait_for_trigger.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForTrigger, "Brimwood.Lorekit.WaitForTrigger")
