// Application: the game's application object, made by the game's app-init hook and driven by
// the host: once for the GL surface attributes, once when launching has finished, and on each
// trip to the background and back. The engine holds a non-owning pointer to the one instance
// (the game owns it). Game thread only.
#pragma once

#include <string>

namespace pd {

/// Surface attributes a host uses to create its GL context.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();

    /// The live instance, or null before the app-init hook ran or after it was destroyed.
    static Application* getInstance();

    /// Launching has finished: set up the design space and run the first scene. Returns true
    /// when the game started.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (focus lost, minimised, page hidden).
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    /// Sets the frame interval in seconds (passes it to the director).
    virtual void setAnimationInterval(float interval);
    /// Lets the game choose the surface attributes (setGLContextAttrs) before the host makes
    /// its context.
    virtual void initGLContextAttrs() {}
    virtual std::string getCurrentLanguageCode() const { return "en"; }
    virtual std::string getVersion() const { return "1.0"; }
    virtual bool openURL(const std::string& url) {
        (void)url;
        return false;
    }
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight) {
        (void)newWidth;
        (void)newHeight;
    }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace pd
