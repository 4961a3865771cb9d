/* SPDX-FileCopyrightText: 2026 The fruitReport authors
 * SPDX-License-Identifier: MIT */

/* The floor for fruitReport's start-up: a static C program that makes the
 * same 21 write(2) calls of the same bytes as `fruitReport 4`, and nothing
 * else. */
#include <string.h>
#include <unistd.h>

static const char *const lines[] = {
    sizeof(const char *) == 8 ? "56 8\n" : "28 4\n",
    "number 13\n",
    "provided 4\n",
    "1024\n",
    "domestic fruit \n",
    "fruit number 7\n",
    "\ta for avocado\n",
    "\ts for strawberry\n",
    "\tl for lemon\n",
    "\ta for apple\n",
    "\tp for pear\n",
    "\to for orange\n",
    "\tg for grapefruit\n",
    "tropical fruit \n",
    "fruit number 6\n",
    "\tb for banana\n",
    "\tm for mango\n",
    "\tp for papaya\n",
    "\tc for coconut\n",
    "\tg for guava\n",
    "\tk for kiwi\n",
};

int main(void) {
  for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
    const size_t length = strlen(lines[i]);
    if (write(STDOUT_FILENO, lines[i], length) != (ssize_t)length) {
      return 1;
    }
  }
  return 0;
}
