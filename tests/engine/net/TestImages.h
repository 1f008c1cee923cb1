#pragma once
// Encoded pictures made on the spot, so the tests carry no binary files.
#include <cstdint>
#include <string>

namespace nettest {

// Pixel (x, y) is (x * 40, y * 40, 200, 255 - x), predictable for checks.
std::uint32_t pixelAt(int x, int y);
std::string makePng(int w, int h);
std::string makeJpeg(int w, int h);
std::string makeBmp(int w, int h);

}  // namespace nettest
