// Artwork generator: draws every image of the window's resource folder and writes them into
// the folder given on the command line (normally Main_Widget/Resources). With --desktop-icons
// it writes the desktop icon theme's files instead (normally packaging/icons).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app_icon.h"
#include "artwork.h"

int main(int argc, char** argv) {
    const bool desktopIcons = argc == 3 && std::strcmp(argv[1], "--desktop-icons") == 0;
    if (argc != 2 && !desktopIcons) {
        std::fprintf(stderr, "usage: %s [--desktop-icons] OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[argc - 1];
    const auto files = desktopIcons ? artwork::renderDesktopIcons() : artwork::renderArtwork();
    for (const artwork::ArtworkFile& file : files) {
        const std::string path = folder + "/" + file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
