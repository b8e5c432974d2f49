/*
 * Reads the compression sheet's texts and job progress from the tab and the model at each call,
 * with empty text or 0 when there is none; done() closes the sheet through the model's flag, which
 * holds whether it is presented.
 */
#include "app/Views/Sheets/CompressionSheetState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "kit/Utilities/TanuByteFormatter.h"

namespace tanu::app {

QString CompressionSheetState::subtitle() const
{
    if (!hasTab())
        return {};
    return QString::fromStdString(tab()->title() + " — " + kit::TanuByteFormatter::format(tab()->byteCount()));
}

QString CompressionSheetState::busyLabel() const
{
    return model() ? QString::fromStdString(model()->jobs().busyLabel()) : QString();
}

double CompressionSheetState::progress() const
{
    return model() ? model()->jobs().progressValue() : 0.0;
}

void CompressionSheetState::done()
{
    if (model())
        model()->setIsCompressionSheetPresented(false);
}

} // namespace tanu::app
