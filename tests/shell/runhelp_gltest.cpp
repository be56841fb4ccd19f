// The OpenGL test of the Help menu on a real X display: it reports the
// version and renderer that a context of the 3D view's kind gets there.
#include <gtest/gtest.h>

#include "platform/core/Dialogs.h"
#include "platform/gl/GlDevice.h"
#include "shell/MenuHandlers.h"
#include "shell/RunHelpMenus.h"

TEST(RunHelpGl, TheOpenGlTestReportsWhatTheDisplayGives) {
    platform::ScriptedDialogs dialogs;
    HelpMenuClick(Help3DX);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    const platform::gl::GlInfo info = platform::gl::ProbeGl();
    ASSERT_TRUE(info.ok) << "this display gives no OpenGL 2.1: " << info.version;
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_EQ(dialogs.calls[0].text, GlReport(info));
    EXPECT_NE(dialogs.calls[0].text.find("Renderer: " + info.renderer), std::string::npos);
    EXPECT_NE(dialogs.calls[0].text.find("this is enough."), std::string::npos);
    EXPECT_EQ(dialogs.calls[0].title, "Test OpenGL version");
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbInformation);
}
