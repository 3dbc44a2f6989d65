/*
 * Exposes the ID and sequence as fields, and on creation stamps that ID on the bricks below and
 * counts them.
 */
#include "board/BlocksGroup.h"

#include "platform/core/FieldVisitor.h"

void BlocksGroup::Fields(FieldVisitor& v) {
    v.Field("groupID", groupID);
    v.Field("sequence", sequence);
}

void BlocksGroup::OnCreate() {
    const std::vector<Brick*> bricks = gameObject().GetAllInChildren<Brick>();
    for (Brick* b : bricks)
        b->blockGroupID = groupID;
    count = static_cast<int>(bricks.size());
}
