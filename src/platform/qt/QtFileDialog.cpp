/*
 * Shows one file dialog built from a request and blocks until it is closed. The request is applied
 * to a local QFileDialog in an order that matters, filters and directory before the selections
 * that depend on them; after exec the chosen files and filter are read back into the answer.
 * Filters are known to the caller by position, so the list given to Qt keeps the order and length
 * of the request's.
 */
#include "platform/qt/QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QStringList>

namespace vitrel::qt {

namespace {

// "Description (patterns)" is the form Qt reads; patterns separated by blanks.
QStringList NameFilters(const std::vector<TFileDialogFilter>& filters) {
  QStringList out;
  for (const TFileDialogFilter& f : filters) {
    QString patterns = QString::fromStdString(f.Patterns);
    // "Pictures" with "*.bmp; *.jpg" becomes "Pictures (*.bmp *.jpg)"; simplified() below folds
    // the double blank that "; " leaves.
    patterns.replace(';', ' ');
    out << QString::fromStdString(f.Description) + " (" + patterns.simplified() + ")";
  }
  return out;
}

// A small preview of the picture under the cursor of the list, at most 160 pixels.
void AddPicturePreview(QFileDialog& dialog) {
  auto* preview = new QLabel(&dialog);
  preview->setFixedSize(168, 168);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  if (auto* layout = dialog.layout()) layout->addWidget(preview);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    // Folders and files that are no readable picture end here, so that the preview of an earlier
    // file does not stay beside them.
    if (image.isNull()) {
      preview->clear();
      return;
    }
    preview->setPixmap(
        QPixmap::fromImage(image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  });
}

}  // namespace

TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request, QWidget* owner) {
  QFileDialog dialog(owner, QString::fromStdString(request.Title));
  // Qt's own dialog: the platform's native one would run its own event loop
  // outside what the window manager can see, and could not show a preview.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  const bool save = request.Kind == fdSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (request.AllowMultiSelect)
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode(request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && request.OverwritePrompt));
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setSizeGripEnabled(request.EnableSizing);
  const QStringList filters = NameFilters(request.Filters);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 0 && request.FilterIndex < filters.size())
      dialog.selectNameFilter(filters[request.FilterIndex]);
  }
  if (!request.InitialDir.empty()) dialog.setDirectory(QString::fromStdString(request.InitialDir));
  // Comes after the directory: a file name with a full path moves the dialog to its own folder and
  // so wins over InitialDir.
  if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
  if (request.PreviewPictures) AddPicturePreview(dialog);

  TFileDialogAnswer answer;
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.Accepted = true;
  for (const QString& file : dialog.selectedFiles())
    answer.Files.push_back(QFileInfo(file).absoluteFilePath().toStdString());
  // The position is -1 when the request had no filters; the answer then carries the index the
  // request came with.
  answer.FilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter()));
  if (answer.FilterIndex < 0) answer.FilterIndex = request.FilterIndex;
  return answer;
}

}  // namespace vitrel::qt
