/*
 * Shows finished frames in an SDL window and hands SDL's input on as InputEvents. CreateBackend
 * starts the video subsystem and chooses between this backend and the headless one; Open then
 * builds window, renderer and texture, and Close takes them down. Present uploads a frame to the
 * texture and scales it into the window, but skips a frame equal to the last one shown. PollEvents
 * and SetScreenMode lift that skip through mustPresent when the window changes.
 */
#include "framework/Backend.h"

#include "framework/Document.h"
#include "framework/Image.h"
#include "framework/MemoryImage.h"
#include "framework/backend/HeadlessBackend.h"
#include "framework/backend/SdlInput.h"

#include <SDL.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace Sexy {

namespace {

// These deleters let unique_ptr release each SDL handle with its own function; a null handle is
// never passed to them.
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Cel 0 of the image, un-premultiplied, as an SDL surface.
std::unique_ptr<SDL_Surface, SurfaceDeleter> MakeSurface(const Image& image)
{
    const Rect cel = image.GetFrameRect(0);
    if (cel.IsEmpty())
        return nullptr;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, cel.width, cel.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    // The cel is cut out of the full image: with an image 64 wide and the cel at (8, 2), row 1 and
    // col 3 read bits[(2 + 1) * 64 + 8 + 3], which is 203.
    const std::uint32_t* bits = image.GetBits();
    for (int row = 0; row < cel.height; ++row) {
        // pitch counts bytes and may exceed cel.width * 4, so rows are stepped through a byte
        // pointer.
        auto* dest =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch);
        for (int col = 0; col < cel.width; ++col) {
            const Color c = StraightColor(bits[(cel.y + row) * image.GetWidth() + cel.x + col]);
            dest[col] = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
                        (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
        }
    }
    return surface;
}

std::unique_ptr<SDL_Cursor, CursorDeleter> MakeImageCursor(const Image& image, int hotX, int hotY)
{
    const auto surface = MakeSurface(image);
    if (!surface)
        return nullptr;
    // SDL makes the cursor from the pixels here, so the surface can be freed on return. If SDL
    // fails, the result is null and ApplyCursor falls back to a system cursor.
    return std::unique_ptr<SDL_Cursor, CursorDeleter>(SDL_CreateColorCursor(surface.get(), hotX, hotY));
}

// A stored window position from another monitor set-up must not put the title bar out of reach.
bool OnSomeDisplay(int x, int y)
{
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        // Tests a point 40 right of and 10 below the window's corner. On a 1920 by 1080 display at
        // (0, 0), x = 1870 passes with 1910, while x = 1900 gives 1940 and fails.
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && x + 40 >= bounds.x && x + 40 < bounds.x + bounds.w &&
            y + 10 >= bounds.y && y + 10 < bounds.y + bounds.h)
            return true;
    }
    return false;
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override
    {
        // Window, renderer and texture have to go while the video subsystem is still running.
        Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last one out lets SDL free what it keeps for itself (D-Bus and the like).
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }

    bool IsHeadless() const override { return false; }

    bool Open(const DisplaySettings& settings) override
    {
        // A negative coordinate or a spot on no display gets the window centred on both axes.
        const bool placed = settings.x >= 0 && settings.y >= 0 && OnSomeDisplay(settings.x, settings.y);
        const int x = placed ? settings.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        const int y = placed ? settings.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!settings.windowed)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window.reset(SDL_CreateWindow(settings.title.c_str(), x, y, settings.width, settings.height, flags));
        if (!window) {
            std::cerr << "SDL_CreateWindow failed: " << SDL_GetError() << "\n";
            return false;
        }
        if (settings.icon) {
            if (const auto icon = MakeSurface(*settings.icon))
                SDL_SetWindowIcon(window.get(), icon.get());
        }
        // SDL reads this hint when a texture is created, so it has to be set before the one below.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer.reset(SDL_CreateRenderer(window.get(), -1,
                                          SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
        // Without an accelerated renderer, the software one takes over, and vsync is not asked
        // for.
        if (!renderer)
            renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer) {
            std::cerr << "SDL_CreateRenderer failed: " << SDL_GetError() << "\n";
            Close();
            return false;
        }
        // Letterboxed at any window size; SDL also maps pointer positions back for us.
        SDL_RenderSetLogicalSize(renderer.get(), settings.width, settings.height);
        // Sized in logical pixels, whatever the window's size. Present fills it whole, so frames
        // must have these same dimensions.
        texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        settings.width, settings.height));
        if (!texture) {
            std::cerr << "SDL_CreateTexture failed: " << SDL_GetError() << "\n";
            Close();
            return false;
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
        SDL_StartTextInput();
        SetDocumentOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0)
                return true;
            std::cerr << "Cannot open " << url << ": " << SDL_GetError() << "\n";
            return false;
        });
        return true;
    }

    void Close() override
    {
        // The window marks the backend as open, so a second Close, such as the destructor's, does
        // nothing.
        if (!window)
            return;
        SDL_StopTextInput();
        SetDocumentOpener(nullptr);
        imageCursor.reset();
        // Texture, renderer, window, in that order: destroying a renderer also frees its textures,
        // and the texture's own deleter would then get a dead handle.
        texture.reset();
        renderer.reset();
        window.reset();
    }

    void PollEvents(std::vector<InputEvent>& out) override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // An exposed or resized window needs its picture again even if the frame is unchanged;
            // a move does not. Either way the event still goes to the translator.
            if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED)
                OnWindowChanged();
            TranslateSdlEvent(event, out);
        }
    }

    bool Present(const MemoryImage& frame) override
    {
        if (!renderer)
            return false;
        // Uploading and presenting a still frame costs more than all the drawing: a frame equal
        // to the one on screen is shown again only when the window asks for it.
        const std::size_t pixels = static_cast<std::size_t>(frame.GetWidth()) * frame.GetHeight();
        // The size is compared first, so memcmp stays within shown. For 800 by 600 it covers
        // 480000 * 4 = 1920000 bytes. False means that nothing was put on screen.
        if (!mustPresent && shown.size() == pixels && std::memcmp(shown.data(), frame.GetBits(), pixels * 4) == 0)
            return false;
        shown.assign(frame.GetBits(), frame.GetBits() + pixels);
        mustPresent = false;
        // The frame is opaque, so its premultiplied pixels are the straight ones.
        SDL_UpdateTexture(texture.get(), nullptr, frame.GetBits(), frame.GetWidth() * 4);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        // Clears the whole output, so the bars beside the letterboxed picture are black.
        SDL_RenderClear(renderer.get());
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer.get());
        return true;
    }

    bool SetScreenMode(bool windowed) override
    {
        if (!window)
            return false;
        const bool changed = SDL_SetWindowFullscreen(window.get(), windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        if (!changed)
            std::cerr << "The display refused the " << (windowed ? "window" : "full screen") << ": " << SDL_GetError()
                      << "\n";
        // Done after a refusal too, so the next frame is shown in either case.
        OnWindowChanged();
        return changed;
    }

    void ApplyCursor(const CursorState& state) override
    {
        if (haveCursor && state == lastCursor)
            return;
        // A new generation forces a rebuild even when the image pointer is the same.
        const bool rebuild = !haveCursor || state.image != lastCursor.image || state.hotX != lastCursor.hotX ||
                             state.hotY != lastCursor.hotY || state.generation != lastCursor.generation;
        lastCursor = state;
        haveCursor = true;
        SDL_ShowCursor(state.visible ? SDL_ENABLE : SDL_DISABLE);
        if (state.custom && state.image != nullptr) {
            if (rebuild)
                imageCursor = MakeImageCursor(*state.image, state.hotX, state.hotY);
            if (imageCursor) {
                SDL_SetCursor(imageCursor.get());
                return;
            }
        }
        // A reference, so the cursor created on first use lands in the member and is reused later.
        // Any kind but 1 gets the arrow.
        auto& system = state.kind == 1 ? handCursor : arrowCursor;
        if (!system)
            system.reset(SDL_CreateSystemCursor(state.kind == 1 ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW));
        SDL_SetCursor(system.get());
    }

    void WarpMouse(int x, int y) override
    {
        if (!window)
            return;
        int wx = x;
        int wy = y;
        // Undoes the letterbox: with 800 by 600 logical in a 1600 by 900 window, the scale is 1.5
        // and the side bars are 200 wide, so (400, 300) becomes (800, 450).
        SDL_RenderLogicalToWindow(renderer.get(), static_cast<float>(x), static_cast<float>(y), &wx, &wy);
        SDL_WarpMouseInWindow(window.get(), wx, wy);
    }

    void ShowMessageBox(const std::string& title, const std::string& text) override
    {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window.get());
    }

    bool GetWindowPosition(int& x, int& y) const override
    {
        // Without a window, x and y are left as they were.
        if (!window)
            return false;
        SDL_GetWindowPosition(window.get(), &x, &y);
        return true;
    }

private:
    // After a mode change or any resize the letterbox is placed anew from the output's size,
    // and the next frame is shown whatever it holds.
    void OnWindowChanged()
    {
        mustPresent = true;
        if (renderer && texture) {
            int w = 0;
            int h = 0;
            // The texture still has the logical size given to Open, so it is read back from there.
            SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
            SDL_RenderSetLogicalSize(renderer.get(), w, h);
        }
    }

    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    std::unique_ptr<SDL_Cursor, CursorDeleter> imageCursor;
    std::unique_ptr<SDL_Cursor, CursorDeleter> arrowCursor;
    std::unique_ptr<SDL_Cursor, CursorDeleter> handCursor;
    CursorState lastCursor;
    bool haveCursor = false;
    // Copy of the last frame presented; a copy, because the caller may draw the next frame into
    // the same buffer.
    std::vector<std::uint32_t> shown;
    bool mustPresent = true;
};

} // namespace

// Never returns null. On success the video subsystem stays up for SdlBackend, whose destructor
// shuts it down; with no display it is shut down here. The window itself comes later, with Open.
std::unique_ptr<Backend> CreateBackend(bool headless)
{
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_GetNumVideoDisplays() > 0)
                return std::make_unique<SdlBackend>();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        std::cerr << "No display found (" << SDL_GetError() << "); running headless.\n";
    }
    return std::make_unique<HeadlessBackend>();
}

} // namespace Sexy
