#pragma once

#include "host/clutter/ClutterFile.h"
#include "models/engine/ClutterEngine.h"
#include "models/modules/ClutterTabPart.h"

#include <QFuture>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

// The cloud-drive tab of My Clutter: downloaded cloud-drive files kept on this computer. Its scan
// reads no folder of its own, so it lists no unreadable folders.
class ClutterCloudFiles final : public ClutterTabPart {
    Q_OBJECT
public:
    // The smallest downloaded file listed.
    static constexpr std::int64_t minimumSize = 10'485'760;

    explicit ClutterCloudFiles(std::shared_ptr<ClutterEngine> engine, QObject* parent = nullptr);
    // Stops the scan and waits for the jobs under way.
    ~ClutterCloudFiles() override;

    const std::vector<ferrow::ClutterFile>& files() const { return files_; }

    QFuture<void> scan() override;
    // Drops the files at the paths gone.
    void drop(const std::set<std::string>& gone);

    void visitFiles(const std::function<void(const ferrow::ClutterFile&)>& visit) const override;
    bool listsNothing() const override { return files_.empty(); }

private:
    std::shared_ptr<ClutterEngine> engine_;
    std::vector<ferrow::ClutterFile> files_;
};

} // namespace brimvale
