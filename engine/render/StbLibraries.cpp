// The one translation unit that compiles the single-header image, font and packing libraries.
// Every other file includes their headers for declarations only.
#define STB_IMAGE_IMPLEMENTATION
// Every picture the game reads is PNG (the pack, the saved photos). The other formats' readers
// would only be reached by a damaged or foreign file, and the PNM one overflows an int on a long
// size field: they are left out.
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
