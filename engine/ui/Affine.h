#pragma once
// Internal: a 3 x 4 affine matrix, so a canvas walk can carry each object's world placement down
// the hierarchy instead of asking every transform to climb to the root. Composes exactly as
// Transform::TransformPoint does: parent ∘ (position + rotation · (scale ⊙ p)).

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace Engine::UI::detail {

struct Affine {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // The local placement of `t` relative to its parent.
    static Affine Local(const Transform& t) {
        const Quaternion q = t.localRotation();
        const Vector3 s = t.localScale();
        const Vector3 p = t.localPosition();
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Affine a;
        const float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                               {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                               {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        const float scale[3] = {s.x, s.y, s.z};
        const float pos[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                a.m[i][j] = r[i][j] * scale[j];
            a.m[i][3] = pos[i];
        }
        return a;
    }

    // The world placement of `t`, climbing once to its root.
    static Affine World(const Transform& t) {
        const Affine local = Local(t);
        return t.parent() != nullptr ? World(*t.parent()) * local : local;
    }

    Affine operator*(const Affine& o) const {
        Affine r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
                if (j == 3)
                    v += m[i][3];
                r.m[i][j] = v;
            }
        }
        return r;
    }

    Vector3 Apply(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
};

} // namespace Engine::UI::detail
