// The stb libraries compiled into the browser build, which cannot link Debian's shared libstb:
// the same headers with their implementations, for the picture reading, writing and resizing.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
