// velquo-exact: `velquo` with the exact scaling path (full-size decode, then area averaging), the
// baseline the benchmarks measure the fast path against.
#include "cli/CommandLine.h"
#include "compress/ScalePipeline.h"

int main(int argc, char** argv) {
    velquo::SetDefaultScalingPath(velquo::ScalingPath::Exact);
    return velquo::RunCommandLine(argc, argv);
}
