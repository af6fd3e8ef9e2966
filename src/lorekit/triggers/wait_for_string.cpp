/*
 * Defines the trigger's class entry; its logic is inline in the class.
 */
#include "lorekit/triggers/wait_for_string.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForString, "Brimwood.Lorekit.WaitForString")
