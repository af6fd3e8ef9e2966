// The implementations of the stb headers the engine uses (Debian ships them as headers):
// the image loader and writer and the Vorbis decoder, compiled once here rather than taken
// from a shared library, which would be one more to load at every start.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stb/stb_vorbis.h>
