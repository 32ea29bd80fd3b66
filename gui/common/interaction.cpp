/*
 * Returns no indication by default; a cancellable request falls back on progress().
 */
#include "common/interaction.h"

std::unique_ptr<Progress> Interaction::progress(const QString&, int)
{
    return nullptr;
}

std::unique_ptr<Progress> Interaction::cancellableProgress(const QString& label, int maximum)
{
    return progress(label, maximum);
}
