// The raster ink operations on opaque pixels checked against the X server's
// own GC functions (GXclear ... GXset, numbered as the operations are), drawn
// on a private Xvfb that the test starts and stops itself.
#include "graphics/graphics-pixels.h"

#include <gtest/gtest.h>

// Xlib after GoogleTest: its macros (None, Bool) clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kSize = 64;

// A private X server: -displayfd lets it pick a free display number and
// tell us which.
class PrivateXServer
{
public:
    // On failure at any step the constructor returns with m_display null, and the caller has to
    // check display(). The destructor still cleans up whatever was started.
    PrivateXServer()
    {
        int t_pipe[2];
        if (pipe(t_pipe) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(t_pipe[0]);
            std::string t_fd = std::to_string(t_pipe[1]);
            // execlp returns only when it fails. _exit then ends the child without running the
            // test process's exit handlers.
            execlp("Xvfb", "Xvfb", "-displayfd", t_fd.c_str(), "-screen", "0", "64x64x24", "-nolisten", "tcp", "-noreset", (char *)nullptr);
            _exit(127);
        }
        // The parent must drop its write end: if the child dies before reporting, read then
        // returns 0 at once instead of poll waiting out its timeout.
        close(t_pipe[1]);
        if (m_pid < 0)
        {
            close(t_pipe[0]);
            return;
        }
        std::string t_number;
        pollfd t_poll = {t_pipe[0], POLLIN, 0};
        char t_char;
        // The number ends at a newline. The 10 second limit applies to each wait for a byte, not
        // to the whole start.
        while (poll(&t_poll, 1, 10000) > 0 && read(t_pipe[0], &t_char, 1) == 1 && t_char != '\n')
            t_number += t_char;
        close(t_pipe[0]);
        if (!t_number.empty())
            m_display = XOpenDisplay((":" + t_number).c_str());
    }
    ~PrivateXServer()
    {
        // The connection closes before the server is killed, since Xlib's default handling of a
        // lost connection exits the process.
        if (m_display != nullptr)
            XCloseDisplay(m_display);
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Display *display() const { return m_display; }

private:
    pid_t m_pid = -1;
    Display *m_display = nullptr;
};

// p_pixels must hold kSize * kSize words; the caller frees the returned pixmap.
Pixmap pixmap_with(Display *p_display, Window p_root, int p_depth, GC p_gc, std::vector<uint32_t> &p_pixels)
{
    Pixmap t_pixmap = XCreatePixmap(p_display, p_root, kSize, kSize, p_depth);
    XImage *t_image = XCreateImage(p_display, DefaultVisual(p_display, DefaultScreen(p_display)), p_depth, ZPixmap, 0, (char *)p_pixels.data(), kSize, kSize, 32, kSize * 4);
    // The GC is shared, and the previous round left its own raster function in it.
    XSetFunction(p_display, p_gc, GXcopy);
    XPutImage(p_display, t_pixmap, p_gc, t_image, 0, 0, 0, 0, kSize, kSize);
    // The image only borrows the vector's storage, which XDestroyImage would otherwise free.
    t_image->data = nullptr;
    XDestroyImage(t_image);
    return t_pixmap;
}

TEST(InkCombinersXServer, RasterOperationsMatchGCFunctions)
{
    PrivateXServer t_server;
    if (t_server.display() == nullptr)
        GTEST_FAIL() << "Xvfb could not be started, so the X server's GC functions cannot be compared";
    Display *t_display = t_server.display();
    int t_screen = DefaultScreen(t_display);
    Window t_root = RootWindow(t_display, t_screen);
    int t_depth = DefaultDepth(t_display, t_screen);
    ASSERT_EQ(t_depth, 24);
    GC t_gc = XCreateGC(t_display, t_root, 0, nullptr);

    // The fixed seed gives the same 4096 pixel pairs on every run.
    std::mt19937 t_rng(15);
    std::vector<uint32_t> t_src(kSize * kSize), t_dst(kSize * kSize);
    for (int i = 0; i < kSize * kSize; i++)
    {
        t_src[i] = 0xff000000u | (t_rng() & 0xffffff);
        t_dst[i] = 0xff000000u | (t_rng() & 0xffffff);
    }
    Pixmap t_source = pixmap_with(t_display, t_root, t_depth, t_gc, t_src);

    for (int t_op = 0; t_op <= 15; t_op++)
    {
        // Operation 3 composites source-over, which for opaque pixels is GXcopy too.
        Pixmap t_target = pixmap_with(t_display, t_root, t_depth, t_gc, t_dst);
        // The operation number serves directly as the GC function: 6 is GXxor, so source 0x5a over
        // destination 0xc3 gives 0x99 in a channel.
        XSetFunction(t_display, t_gc, t_op);
        XCopyArea(t_display, t_source, t_target, t_gc, 0, 0, kSize, kSize, 0, 0);
        // XGetImage waits for a reply, so the buffered copy has been carried out by then.
        XImage *t_result = XGetImage(t_display, t_target, 0, 0, kSize, kSize, AllPlanes, ZPixmap);
        ASSERT_NE(t_result, nullptr);
        int t_mismatches = 0;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
            {
                // A depth 24 pixmap holds no alpha, so only the colour bits are compared and full
                // alpha is put back below.
                uint32_t t_x = (uint32_t)XGetPixel(t_result, x, y) & 0xffffff;
                uint32_t d = t_dst[y * kSize + x], s = t_src[y * kSize + x];
                uint32_t t_ours = TsGPixelCombine(t_op, d, s);
                uint32_t t_ours_nda = TsGPixelCombineNoDestinationAlpha(t_op, d, s);
                if (t_ours != (0xff000000u | t_x) || t_ours_nda != t_ours)
                    t_mismatches++;
            }
        EXPECT_EQ(t_mismatches, 0) << "operation " << t_op;
        XDestroyImage(t_result);
        XFreePixmap(t_display, t_target);
    }
    XFreePixmap(t_display, t_source);
    XFreeGC(t_display, t_gc);
}

} // namespace
