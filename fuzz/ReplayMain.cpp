// Runs a fuzz target over saved inputs without libFuzzer:
//   fuzz_replay TARGET PATH...
// every file of the folders (and every file) named after the target, in name
// order, is given to the target's entry point once. A fault of the project's code ends the run
// as it would end the fuzzer, so the corpus and the inputs that once found a
// fault guard the readers in every build.

#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& place)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_regular_file(place)) {
        inputs.push_back(place);
    } else if (std::filesystem::is_directory(place)) {
        for (const auto& entry : std::filesystem::directory_iterator(place))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    }
    return inputs;
}

const FuzzTarget* TargetNamed(std::string_view name)
{
    for (const FuzzTarget& target : FuzzTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const FuzzTarget* target = argc > 1 ? TargetNamed(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...; targets:\n");
        for (const FuzzTarget& known : FuzzTargets())
            std::fprintf(stderr, "  %s\n", known.name);
        return 2;
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        for (const std::filesystem::path& input : InputsOf(argv[i])) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "%s\n", input.string().c_str());
            target->testOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
