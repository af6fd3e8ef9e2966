// The web build compiles the parts of Debian's stb headers that the native build links from
// the libstb shared library: the image loader and writer and the Vorbis decoder.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stb/stb_vorbis.h>
