// Stub until the assembler lands.
#include <cstdio>

int main() {
    std::fprintf(stderr, "quenrix-asm: not built yet\n");
    return 1;
}
