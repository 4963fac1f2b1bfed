// A fuzz target as a plain program: each file named on the command line is handed to the target once, the
// way libFuzzer hands it an input. The sanitizer build (scripts/sanitize.sh) replays the committed inputs
// with it, without needing clang's libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize);

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int I = 1; I < argc; ++I) {
        std::ifstream File(argv[I], std::ios::binary);
        if (!File) {
            std::fprintf(stderr, "cannot read %s\n", argv[I]);
            return 2;
        }
        const std::vector<char> Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s (%zu bytes)\n", argv[I], Bytes.size());
        // Like libFuzzer, the target gets a buffer of exactly the input's size, so reading past it is caught.
        std::vector<uint8_t> Input(Bytes.begin(), Bytes.end());
        LLVMFuzzerTestOneInput(Input.data(), Input.size());
    }
    return 0;
}
