// make-test-pictures FOLDER: writes the table of test pictures into FOLDER,
// for the tests of the front ends that cannot make them themselves (the
// Windows build under Wine, the page in a browser).
#include <exception>
#include <filesystem>
#include <iostream>

#include "pictures/TestPictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-test-pictures FOLDER\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    WriteTestPictures(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "make-test-pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
