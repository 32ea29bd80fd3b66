#pragma once

#include <QString>
#include <functional>

struct AppState;

// The commands that change the category tree (AppState::Categories). A node is its index in the
// depth-first forest; NoNode stands for "no node selected". The caller writes the tree file after.
namespace categorycommands {

constexpr qsizetype NoNode = -1;

// A new node last on the level of the selected node (top level when none); it becomes the current category.
// Returns the new node.
qsizetype addCategory(AppState& state, qsizetype selected, const QString& name);

enum class SubcategoryAdded { Added, TooDeep };
// A new node last below the selected node (top level when none); none deeper than the tree file keeps.
SubcategoryAdded addSubcategory(AppState& state, qsizetype selected, const QString& name);

// Removes the node and every node below it; goods keep their category texts.
void deleteCategory(AppState& state, qsizetype node);

// Renames the goods of the current category, each written through, then the current category and the
// node. A failed write ends the rename at that item (SkladixError); nothing after it changes.
// `progress` is told the code reached now and then, over a long table.
void renameCategory(AppState& state, qsizetype node, const QString& newName,
                    const std::function<void(qint32)>& progress = {});

} // namespace categorycommands
