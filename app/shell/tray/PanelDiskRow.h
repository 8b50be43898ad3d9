#pragma once

#include "host/system/DiskInfo.h"

#include <QWidget>

#include <cstdint>

namespace brimvale {

class StorageBar;
class TextView;

// The startup disk: its free space, a bar of the used space with the junk of the last Cleanup
// scan in amber at its end, and a line naming that junk while there is any.
class PanelDiskRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 8;

    explicit PanelDiskRow(QWidget* parent = nullptr);

    void setFigures(const ferrow::DiskInfo& disk, std::int64_t junk);

    TextView* freeText() const { return free_; }
    StorageBar* bar() const { return bar_; }
    // Hidden while no junk was found.
    TextView* junkText() const { return junk_; }

private:
    TextView* free_;
    StorageBar* bar_;
    TextView* junk_;
};

} // namespace brimvale
