// RenderTarget: an off-screen picture of widthPixels × heightPixels that nodes are drawn into
// between begin() and end(), and that can be saved as a PNG file (with alpha) in the writable
// directory. One pixel is one design unit: the target shows the design area of its size
// centred on its position (the centre of the visible area unless moved). Draws through the
// director's renderer, which must be installed. Made by create(); owned by whoever retains
// it (often nobody: it lives for the frame). Game thread only.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace pd {

class RenderTarget : public Node {
public:
    /// Largest side accepted, in pixels.
    static constexpr int kMaxSide = 8192;

    /// A transparent target of `widthPixels` × `heightPixels`. Null (logged) when a side is
    /// not in 1..kMaxSide, or when memory runs out.
    static RenderTarget* create(int widthPixels, int heightPixels);

    const char* getClassName() const override { return "RenderTarget"; }

    /// Starts drawing into the target, cleared to `clear` (transparent by default). Returns
    /// false (logged once) when there is no renderer or it cannot draw off screen.
    bool begin(Color4F clear = Color4F{0.0f, 0.0f, 0.0f, 0.0f});
    /// Draws `node` and its subtree as they stand in the scene (through its parents'
    /// transforms). Only between begin() and end().
    void drawNode(Node* node);
    /// Ends drawing; the picture is then in getPixels().
    void end();

    /// RGBA8, straight alpha, row 0 at the top; empty before the first successful end().
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// True when the last end() brought a picture of what was drawn; false when nothing was
    /// drawn or the renderer only counts (its pixels are the clear colour alone).
    bool hasDrawnPicture() const { return drawnPicture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    /// Writes the picture as PNG with alpha to the writable directory under the bare name
    /// `fileName` (atomically), and forgets any cached texture of that file so that a sprite
    /// made from it afterwards shows the new picture. Returns false (logged) on failure.
    bool saveToFile(const std::string& fileName);
    /// Saves as saveToFile does, the encoding and the write on a thread of their own where the
    /// platform has threads: encoding a screen-sized picture takes a tenth of a second and
    /// more, several frames. The cached texture of the file is forgotten at once; the result
    /// says whether the file was written (its get() waits for it; failures are logged where
    /// they happen). Without threads the picture is saved before this returns. The file
    /// system must outlive the result.
    std::future<bool> saveToFileInBackground(const std::string& fileName);
    /// The picture as PNG bytes; empty when there is none.
    std::vector<uint8_t> encodePng() const;

protected:
    RenderTarget() = default;
    ~RenderTarget() override;

private:
    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
    bool drawnPicture_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace pd
