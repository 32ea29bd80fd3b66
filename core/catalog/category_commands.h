#pragma once

#include <QString>
#include <functional>
#include <vector>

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

// What a rename changed, so that it can be taken back when a later step of the command fails.
struct Renamed
{
    qsizetype node = NoNode;
    QString oldName; // the current category before, and the category text of the renamed goods
    QString oldNodeText;
    std::vector<qint32> codes; // the goods renamed, in code order
    bool stopped = false;      // stopped part-way: nothing renamed
};

// Renames the goods of the current category, each written through, then the current category and the
// node. A failed write passes on (SkladixError) once the goods renamed so far are put back in memory
// and in the store, so that memory agrees with the store and a retry renames every item again.
// `progress` is told the code reached now and then, over a long table, and `stopAsked` asked at the
// same points: when it says yes, the goods renamed so far are put back, nothing else changes, and the
// result says it stopped.
Renamed renameCategory(AppState& state, qsizetype node, const QString& newName,
                       const std::function<void(qint32)>& progress = {},
                       const std::function<bool()>& stopAsked = {});

// Puts a rename back as it was: the node, the current category, and the goods in memory and stored.
// A failed write passes on; the goods not put back keep the new name, as the store holds them.
void takeBackRename(AppState& state, const Renamed& renamed);

} // namespace categorycommands
