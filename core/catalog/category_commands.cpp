#include "catalog/category_commands.h"

#include "store/app_state.h"
#include "store/error.h"
#include "store/storage.h"

namespace categorycommands {

namespace {

using categoryfile::Forest;

bool valid(const Forest& forest, qsizetype node)
{
    return node >= 0 && node < qsizetype(forest.size());
}

// One past the last node below `node`.
qsizetype subtreeEnd(const Forest& forest, qsizetype node)
{
    const int depth = forest[size_t(node)].depth;
    qsizetype end = node + 1;
    while (end < qsizetype(forest.size()) && forest[size_t(end)].depth > depth)
        ++end;
    return end;
}

qsizetype parentOf(const Forest& forest, qsizetype node)
{
    const int depth = forest[size_t(node)].depth;
    for (qsizetype i = node - 1; i >= 0; --i) {
        if (forest[size_t(i)].depth < depth)
            return i;
    }
    return NoNode;
}

// Inserts a node as the last child of `parent`, or as the last top-level node when there is none.
void appendChild(Forest& forest, qsizetype parent, const QString& text)
{
    if (parent == NoNode) {
        forest.push_back({0, text});
        return;
    }
    const auto at = forest.begin() + subtreeEnd(forest, parent);
    forest.insert(at, {forest[size_t(parent)].depth + 1, text});
}

// Gives the goods of these codes the old name again, in memory and stored. An item that cannot be
// stored keeps the new name in memory, as the store holds it, and so do the ones after it, and the
// ones before it where the store kept none of them.
void putBack(AppState& state, const std::vector<qint32>& codes, const QString& oldName)
{
    const auto writer = state.storage().rewriteGoodsBatch(state);
    std::vector<std::pair<qint32, QString>> put;
    try {
        for (const qint32 code : codes) {
            GoodsItem& item = state.item(code);
            const GoodsItem renamed = item;
            item.Category = oldName;
            writer->rewrite(code, renamed);
            put.emplace_back(code, renamed.Category);
        }
        writer->finish();
    } catch (const SkladixError&) {
        if (!writer->keepsEarlier())
            for (const auto& [code, name] : put)
                state.item(code).Category = name;
        throw;
    }
}

} // namespace

qsizetype addCategory(AppState& state, qsizetype selected, const QString& name)
{
    Forest& forest = state.Categories;
    const qsizetype parent = valid(forest, selected) ? parentOf(forest, selected) : NoNode;
    const qsizetype added = parent == NoNode ? qsizetype(forest.size()) : subtreeEnd(forest, parent);
    appendChild(forest, parent, name);
    state.chooseCategory(name);
    return added;
}

SubcategoryAdded addSubcategory(AppState& state, qsizetype selected, const QString& name)
{
    Forest& forest = state.Categories;
    const qsizetype parent = valid(forest, selected) ? selected : NoNode;
    // The new node's levels, itself included; a deeper tree would not be read back.
    const int levels = parent == NoNode ? 1 : forest[size_t(parent)].depth + 2;
    if (levels > categoryfile::MaxLevels)
        return SubcategoryAdded::TooDeep;
    appendChild(forest, parent, name);
    return SubcategoryAdded::Added;
}

void deleteCategory(AppState& state, qsizetype node)
{
    Forest& forest = state.Categories;
    if (!valid(forest, node))
        return;
    forest.erase(forest.begin() + node, forest.begin() + subtreeEnd(forest, node));
}

Renamed renameCategory(AppState& state, qsizetype node, const QString& newName,
                       const std::function<void(qint32)>& progress, const std::function<bool()>& stopAsked)
{
    Renamed done{node, state.CurrentCategory, {}, {}};
    const qint32 editCode = state.EditCode;
    const QString slot = newName.left(GoodsItem::SlotChars);
    bool keepsEarlier = true;
    try {
        // Every record is rewritten, then all go to disk at once: one sync for the command, not one per item.
        const auto writer = state.storage().rewriteGoodsBatch(state);
        keepsEarlier = writer->keepsEarlier();
        for (qint32 code = 1; code < state.GoodsCount; ++code) {
            if (code % 4096 == 0) {
                if (progress)
                    progress(code);
                if (stopAsked && stopAsked()) {
                    done.stopped = true;
                    break;
                }
            }
            GoodsItem& item = state.item(code);
            if (item.Category != done.oldName)
                continue;
            const GoodsItem asRead = item;
            item.Category = slot;
            state.EditCode = code;
            writer->rewrite(code, asRead);
            done.codes.push_back(code);
        }
        writer->finish();
    } catch (...) {
        // A store that rewrote none of them: only the table is put back.
        if (!keepsEarlier) {
            for (const qint32 code : done.codes)
                state.item(code).Category = done.oldName;
            throw;
        }
        // The user sees the first failure; if putting the names back fails too, that error is dropped.
        try {
            putBack(state, done.codes, done.oldName);
        } catch (const SkladixError&) {
        }
        throw;
    }
    if (done.stopped) {
        // A failure to put them back passes on, as a failed write does.
        putBack(state, done.codes, done.oldName);
        done.codes.clear();
        state.EditCode = editCode;
        return done;
    }
    state.CurrentCategory = newName;
    if (valid(state.Categories, node)) {
        done.oldNodeText = state.Categories[size_t(node)].text;
        state.Categories[size_t(node)].text = newName;
    }
    return done;
}

void takeBackRename(AppState& state, const Renamed& renamed)
{
    state.CurrentCategory = renamed.oldName;
    if (valid(state.Categories, renamed.node))
        state.Categories[size_t(renamed.node)].text = renamed.oldNodeText;
    putBack(state, renamed.codes, renamed.oldName);
}

} // namespace categorycommands
