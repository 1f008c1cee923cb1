#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::fprintf(stderr, "usage: grimby play|sim SCRIPT [options]\n");
    return 2;
}
