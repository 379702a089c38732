// The stb libraries compiled into the browser build, which cannot link Debian's shared libstb:
// the same headers with their implementations, for the picture reading, writing and resizing.
// Only the four kinds of picture the converter takes in are read, which keeps the page small.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
