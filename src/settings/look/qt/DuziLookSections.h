#pragma once
// The five look sections of the rings page's look sub-tabs and the cards they are made of. Each adds
// its cards to the column's stack; the controls read the effective look on every refresh.

namespace vorn {

class DuziPageStack;
struct DuziLookContext;

void addDesignSection(DuziPageStack& stack, const DuziLookContext& context);
void addMaterialSection(DuziPageStack& stack, const DuziLookContext& context);
void addLayoutSection(DuziPageStack& stack, const DuziLookContext& context);
void addHoverSection(DuziPageStack& stack, const DuziLookContext& context);
void addAnimationSection(DuziPageStack& stack, const DuziLookContext& context);

} // namespace vorn
