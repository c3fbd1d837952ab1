/*
 * Holds the most recently constructed application object and the surface attributes, and forwards
 * the frame interval to the director.
 */
#include "engine/core/Application.h"

#include "engine/core/Director.h"

namespace pd {
namespace {

Application* gInstance = nullptr;
GLContextAttrs gAttrs;

}  // namespace

Application::Application() { gInstance = this; }

Application::~Application() {
    // A newer object may have taken the slot, and it must stay registered.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

void Application::setAnimationInterval(float interval) { Director::instance().setAnimationInterval(interval); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { gAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return gAttrs; }

}  // namespace pd
