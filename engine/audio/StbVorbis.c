/* The one compiled copy of stb_vorbis: decoding from memory only, never opening files. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
