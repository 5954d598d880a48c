/*
 * Turns a sprite description into straight-alpha RGBA bytes by testing each pixel's centre against
 * a signed distance to the shape. RasterizeSprite sizes and clears the image, then either copies a
 * registered picture or asks Distance for each pixel and turns the answer into coverage, which
 * scales the alpha. Shape maths runs in pixels around the sprite's centre with y pointing up,
 * while the image's rows run downwards. Pixels that are skipped keep the zero bytes of the initial
 * clear.
 */
#include "engine/backend/sdl/SpriteRaster.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Sdl {

namespace {

// A point relative to the sprite's centre, in pixels, with y growing upwards.
struct P {
    double x;
    double y;
};

// Signed distances in pixels: negative inside the shape, positive outside.

double Ellipse(P p, double rx, double ry) {
    // Measured on a unit circle, then scaled by the smaller radius: exact for a circle, an
    // underestimate along the long axis of an ellipse. With radii 10 and 5, the point (12, 0)
    // gives (1.2 - 1) x 5 = 1 although it lies 2 pixels out.
    const double r = std::min(rx, ry);
    return (std::hypot(p.x / rx, p.y / ry) - 1.0) * r;
}

double RoundedBox(P p, double hw, double hh, double radius) {
    // The box is shrunk by the radius and the radius taken off the distance at the end, which
    // rounds the corners. At most one of the two terms is nonzero: the hypot outside the shrunk
    // box, the negative maximum inside it.
    const double qx = std::fabs(p.x) - (hw - radius);
    const double qy = std::fabs(p.y) - (hh - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Distance to the line through a and b, positive on the right of a->b.
double HalfPlane(P p, P a, P b) {
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    return ((p.x - a.x) * ey - (p.y - a.y) * ex) / std::hypot(ex, ey);
}

// A triangle given counter-clockwise: inside is left of every edge.
double Triangle(P p, P a, P b, P c) {
    // The edge the point is furthest beyond decides. Clockwise corners would flip every sign and
    // leave the inside empty.
    return std::max({HalfPlane(p, a, b), HalfPlane(p, b, c), HalfPlane(p, c, a)});
}

// Fades over one pixel centred on the edge: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

double Distance(const SpriteDesc& d, P p, double hw, double hh) {
    const double shortHalf = std::min(hw, hh);
    switch (d.shape) {
    case SpriteShape::Circle:
    case SpriteShape::Glow:
        return Ellipse(p, hw, hh);
    case SpriteShape::Ring: {
        // The band lies inside the ellipse's edge and is at least one pixel wide. With a short
        // half of 50 and thickness 0.2 it is 10 wide: ellipse distances 0 and -10 both give 0, and
        // -5 gives -5.
        const double band = std::max(static_cast<double>(d.thickness) * shortHalf, 1.0);
        return std::fabs(Ellipse(p, hw, hh) + band * 0.5) - band * 0.5;
    }
    case SpriteShape::Box:
        return RoundedBox(p, hw, hh, 0.0);
    case SpriteShape::RoundedBox:
        return RoundedBox(p, hw, hh, std::clamp(static_cast<double>(d.cornerRadius), 0.0, 1.0) * shortHalf);
    case SpriteShape::Triangle:
        return Triangle(p, {-hw, -hh}, {hw, -hh}, {0.0, hh});
    case SpriteShape::Arrow: {
        // A head on the right half, a shaft a third as tall on the left half.
        const double head = Triangle(p, {0.0, -hh}, {hw, 0.0}, {0.0, hh});
        const double shaft = RoundedBox({p.x + hw * 0.5, p.y}, hw * 0.5, hh / 3.0, 0.0);
        // The smaller distance joins the two shapes into one.
        return std::min(head, shaft);
    }
    case SpriteShape::Texture: // copied, not drawn
        break;
    }
    // A distance of 1 has no coverage, so nothing is drawn.
    return 1.0;
}

} // namespace

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lrint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t SpriteImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Each byte is widened to unsigned before its shift; a plain int would overflow with a red of
    // 128 or more shifted by 24.
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
           rgba[i + 3];
}

namespace {
// The picture scaled to the image's size by its nearest pixels; clear without a picture.
void CopyTexture(const Texture2D* picture, SpriteImage& image) {
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() < static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4)
        return;
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        // Rounds down, so the last row and column stay inside the picture: 4 source columns over 8
        // give 0, 0, 1, 1, 2, 2, 3, 3.
        const int sy = static_cast<int>(static_cast<long long>(y) * picture->height / image.height);
        for (int x = 0; x < image.width; ++x, out += 4) {
            const int sx = static_cast<int>(static_cast<long long>(x) * picture->width / image.width);
            std::memcpy(out, picture->rgba.data() + (static_cast<std::size_t>(sy) * picture->width + sx) * 4, 4);
        }
    }
}
} // namespace

SpriteImage RasterizeSprite(const SpriteDesc& desc) {
    SpriteImage image;
    // At least one pixel a side keeps the half sizes above zero, which the divisions in the
    // distance functions depend on.
    image.width = std::clamp(desc.pixelWidth, 1, 4096);
    image.height = std::clamp(desc.pixelHeight, 1, 4096);
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
    if (desc.shape == SpriteShape::Texture) {
        CopyTexture(SpriteRegistry::FindTexture(desc.name).get(), image);
        return image;
    }
    const double hw = image.width * 0.5;
    const double hh = image.height * 0.5;
    // A ring already uses the thickness as its own width, so it takes the fill colour alone.
    const bool outlined = desc.outline.a > 0.0f && desc.thickness > 0.0f && desc.shape != SpriteShape::Glow &&
                          desc.shape != SpriteShape::Ring;
    const double band = static_cast<double>(std::clamp(desc.thickness, 0.0f, 1.0f)) * std::min(hw, hh);

    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x, out += 4) {
            // Samples the pixel's centre and flips y: in a 2 x 2 image, the top-left pixel is
            // (-0.5, 0.5).
            const P p{x + 0.5 - hw, hh - (y + 0.5)};
            const double d = Distance(desc, p, hw, hh);
            double coverage = Coverage(d);
            if (coverage <= 0.0)
                continue;
            Color c = desc.fill;
            if (desc.shape == SpriteShape::Glow) {
                // Bright centre fading smoothly to nothing at the edge.
                const double r = std::clamp(std::hypot(p.x / hw, p.y / hh), 0.0, 1.0);
                coverage *= (1.0 - r) * (1.0 - r);
            } else if (outlined) {
                // 0 in the outline band, 1 in the body, blended across one pixel.
                const auto body = static_cast<float>(std::clamp(-d - band + 0.5, 0.0, 1.0));
                c = Color::Lerp(desc.outline, desc.fill, body);
            }
            out[0] = ToByte(c.r);
            out[1] = ToByte(c.g);
            out[2] = ToByte(c.b);
            // Coverage goes into alpha only. Scaling the colour too would darken soft edges once
            // BlendImage::FromRgba premultiplies them.
            out[3] = ToByte(static_cast<float>(c.a * coverage));
        }
    }
    return image;
}

} // namespace Engine::Sdl
