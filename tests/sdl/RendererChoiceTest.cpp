/*
 * Checks that software rendering is recognised from the renderer name OpenGL reports.
 */
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

namespace pomelo::platform::sdl {
namespace {

TEST(RendererChoice, TellsTheRasterisersThatRunOnTheCpuFromRealGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The AMD row mentions LLVM as the llvmpipe row does, so that word alone must not decide. An
    // unrecognised name counts as a real GPU.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
    }
}

}  // namespace
}  // namespace pomelo::platform::sdl
