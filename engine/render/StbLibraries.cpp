// The one translation unit that compiles the single-header image, font and packing libraries.
// Every other file includes their headers for declarations only.
#define STB_IMAGE_IMPLEMENTATION
// The game ships only PNG: the other readers are left out, so no file can reach them.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
