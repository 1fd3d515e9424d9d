/* The floor for `tressling-cli encode PICTURE`: the least a program must do
 * to write the same bytes. It reads the BMP file, deflates it in one zlib
 * call at the default level, and writes the frame-based block, an empty line
 * and the time-based block of the default display frames, time and
 * position, spelling the bytes as hex as it goes. No temporary files. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

static const char kHex[] = "0123456789ABCDEF";

/* One line: its prefix, then the bytes as hex through a small buffer. */
static void Line(const char* prefix, const uint8_t* bytes, size_t count) {
  char digits[2 * 16384];
  fputs(prefix, stdout);
  while (count > 0) {
    const size_t piece = count < 16384 ? count : 16384;
    for (size_t i = 0; i < piece; ++i) {
      digits[2 * i] = kHex[bytes[i] >> 4];
      digits[2 * i + 1] = kHex[bytes[i] & 15];
    }
    fwrite(digits, 1, 2 * piece, stdout);
    bytes += piece;
    count -= piece;
  }
  fputc('\n', stdout);
}

static void Block(int frame_based, const uint8_t* archive, size_t size) {
  const size_t chunk = size / 9;
  size_t at = 0;
  unsigned long number = 0;
  char prefix[96];
  if (chunk > 0) {
    for (; size - at >= chunk; at += chunk, ++number) {
      if (number == 0) {
        strcpy(prefix, frame_based ? "{999990}{999990}{733}{777}{L}|" : "23:59:50:{00:00:30}{L}|");
      } else if (frame_based) {
        snprintf(prefix, sizeof prefix, "{99999%lu}{99999%lu}|", number, number);
      } else {
        snprintf(prefix, sizeof prefix, "23:59:5%lu:|", number);
      }
      Line(prefix, archive + at, chunk);
    }
  }
  if (frame_based) {
    snprintf(prefix, sizeof prefix, "{99999%lu}{99999%lu}|", number, number);
  } else {
    snprintf(prefix, sizeof prefix, "23:59:5%lu:|", number);
  }
  Line(prefix, archive + at, size - at);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* in = fopen(argv[1], "rb");
  if (in == NULL) return 1;
  fseek(in, 0, SEEK_END);
  const long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  uint8_t* bmp = malloc((size_t)size);
  if (bmp == NULL || fread(bmp, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  static const char kName[] = "avatar.bmp";
  const size_t header = 2 + sizeof kName - 1 + 8;
  uLongf packed = compressBound((uLong)size);
  uint8_t* archive = malloc(header + packed);
  if (archive == NULL) return 1;
  if (compress2(archive + header, &packed, bmp, (uLong)size, Z_DEFAULT_COMPRESSION) != Z_OK) return 1;
  archive[0] = 0;
  archive[1] = sizeof kName - 1;
  memcpy(archive + 2, kName, sizeof kName - 1);
  for (int i = 0; i < 4; ++i) {
    archive[2 + sizeof kName - 1 + i] = (uint8_t)((uint32_t)size >> (8 * i));
    archive[2 + sizeof kName - 1 + 4 + i] = (uint8_t)((uint32_t)packed >> (8 * i));
  }
  Block(1, archive, header + packed);
  fputc('\n', stdout);
  Block(0, archive, header + packed);
  return fflush(stdout) == 0 ? 0 : 1;
}
