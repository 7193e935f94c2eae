#pragma once
// frmStart: the splash window shown while the main window loads.
#include <QWidget>

#include "platform/system.h"

namespace vendolar {

class FrmStart : public QWidget {
  Q_OBJECT
 public:
  explicit FrmStart(const SysInfo& sysInfo, QWidget* parent = nullptr);

  // The load handler: centring, version and platform labels.
  void Form_Load();

  // The logo picture.
  static QPixmap DrawLogo(int width, int height);

 private:
  const SysInfo& sysInfo_;
};

}  // namespace vendolar
