/* The functions of the C runtime that the colour quantiser calls and whose
 * results differ between runtimes, made to give what they give on Linux
 * (glibc), so that a picture is made the same avatar, to the byte, on
 * Windows and in the browser:
 *
 *  - qsort: the quantiser sorts colours of equal weight with comparisons
 *    that never say "equal", so their order is whatever the sort's own
 *    questions make of it: here glibc's, a top-down merge sort that splits
 *    at the middle and asks left against right.
 *  - pow, on Windows: taken in extended precision and rounded once, as a
 *    correctly rounded pow gives it; runtimes differ in the last bit. The
 *    browser's runtime computes it as glibc does.
 *
 * Linked into the quantiser's own library in those builds, so that these
 * are the ones it finds. */
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
long double powl(long double x, long double y);

double pow(double x, double y) { return (double)powl(x, y); }
#endif

typedef int (*compare_fn)(const void *, const void *);

static void merge_sort(char *items, char *scratch, size_t count, size_t size, compare_fn compare) {
  if (count < 2) return;
  const size_t half = count / 2;
  merge_sort(items, scratch, half, size, compare);
  merge_sort(items + half * size, scratch, count - half, size, compare);
  size_t left = 0, right = half, out = 0;
  while (left < half && right < count) {
    /* The left one unless it compares after the right one, asked in this
     * order: the quantiser's comparisons never say two are equal, so the
     * order of the questions decides the order of equals. */
    if (compare(items + left * size, items + right * size) <= 0) {
      memcpy(scratch + out++ * size, items + left++ * size, size);
    } else {
      memcpy(scratch + out++ * size, items + right++ * size, size);
    }
  }
  while (left < half) memcpy(scratch + out++ * size, items + left++ * size, size);
  while (right < count) memcpy(scratch + out++ * size, items + right++ * size, size);
  memcpy(items, scratch, count * size);
}

void qsort(void *base, size_t count, size_t size, compare_fn compare) {
  if (count < 2 || size == 0) return;
  char *scratch = malloc(count * size);
  if (scratch != NULL) {
    merge_sort(base, scratch, count, size, compare);
    free(scratch);
    return;
  }
  /* No memory for the merge: an insertion sort (glibc falls back to
   * another sort too). */
  char *items = base;
  char held[256];
  for (size_t i = 1; i < count && size <= sizeof held; ++i) {
    memcpy(held, items + i * size, size);
    size_t j = i;
    while (j > 0 && compare(items + (j - 1) * size, held) > 0) {
      memcpy(items + j * size, items + (j - 1) * size, size);
      --j;
    }
    memcpy(items + j * size, held, size);
  }
}
