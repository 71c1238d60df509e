// Reads a level's screenshot and fails unless its middle shows the 3D world: the ground and the
// car make many colours and brightnesses there, where a sky alone would be one even colour.
// Usage: picture_check FILE.png
#include "platform/image.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_check FILE.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto picture = wp::decodeImage(bytes, &error);
    if (!picture || picture->width != 1280 || picture->height != 720) {
        std::fprintf(stderr, "picture_check: %s is not a 1280x720 picture %s\n", argv[1], error.c_str());
        return 1;
    }
    std::set<int> colours;
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = 330; y < 640; y += 3)
        for (int x = 380; x < 900; x += 3) {
            const std::uint8_t* c =
                &picture->rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            const double l = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            sum += l;
            squares += l * l;
            ++n;
        }
    const double mean = sum / n, spread = std::sqrt(squares / n - mean * mean);
    if (colours.size() < 40 || spread < 8) {
        std::fprintf(stderr, "picture_check: the middle of %s shows no world (%zu colours, brightness spread %.1f)\n",
                     argv[1], colours.size(), spread);
        return 1;
    }
    return 0;
}
