/* stb's Perlin noise, compiled with our own flags rather than taken from the distribution's
 * library: its ARM build fuses multiplies and adds, so the textures painted with it would differ
 * by a last bit from one processor to another. */
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
