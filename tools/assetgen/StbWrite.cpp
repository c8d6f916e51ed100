// stb's PNG writer, compiled once for this tool (it does not link the window library, which has its own).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
