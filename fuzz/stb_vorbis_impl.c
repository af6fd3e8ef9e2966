/* The Vorbis decoder's implementation, compiled into the Vorbis fuzz target so that libFuzzer
   sees its coverage; everything else takes it from the installed library. */
#include <stb/stb_vorbis.h>
