#include "platform/ui/UiMesh.h"

void UiMesh::AddQuad(const UiQuadBatchKey& key, const Vec2 corners[4], const Vec2 uvs[4],
                     const glm::vec4& color) {
    if (clip_ && !UiRect::Around(corners).Overlaps(*clip_)) return;
    // A new batch only when the texture or the clip changes, so drawing order is kept.
    if (batches_.empty() || !(batches_.back().key == key) || batches_.back().clip != clip_)
        batches_.push_back({key, {}, clip_});
    auto& v = batches_.back().vertices;
    for (int i = 0; i < 4; ++i)
        v.push_back({corners[i], uvs[i], color});
}

int UiMesh::QuadCount() const {
    int n = 0;
    for (const Batch& b : batches_)
        n += static_cast<int>(b.vertices.size() / 4);
    return n;
}
