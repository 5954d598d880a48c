#pragma once
// The decelerating spin of the prize spinners: over `duration` seconds the spin slows uniformly
// from 2D / T - s to the end speed s and covers exactly the distance D.

namespace Tolvan {

struct SpinMotion {
    float distance = 0.0f; // D
    float duration = 0.0f; // T, seconds
    float endSpeed = 1.0f; // s, distance per second

    // a = 2 (D - s T) / T^2.
    float Deceleration() const {
        return duration > 0.0f ? 2.0f * (distance - endSpeed * duration) / (duration * duration) : 0.0f;
    }
    // u = (D + a T^2 / 2) / T.
    float StartSpeed() const {
        return duration > 0.0f ? (distance + Deceleration() * duration * duration * 0.5f) / duration : 0.0f;
    }
    // u t - a t^2 / 2.
    static float Distance(float fTime, float fAccel, float fSpeed) {
        return fSpeed * fTime - fAccel * fTime * fTime * 0.5f;
    }
    float DistanceAt(float fTime) const { return Distance(fTime, Deceleration(), StartSpeed()); }
};

} // namespace Tolvan
