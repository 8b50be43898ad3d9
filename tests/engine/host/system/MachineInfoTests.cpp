/*
 * Checks that withoutTrademarks strips the exact "(R)" and "(TM)" marks, and that
 * MachineInfo::current builds a name, a processor brand and an OS description from cpuinfo,
 * os-release, hostname, machine-info and the DMI product name under the fixture's fake roots. The
 * name comes from machine-info's pretty hostname if present, then from hostname, then from the
 * product name. The OS version is padded to three parts with leading zeros dropped.
 */
#include "host/system/MachineInfo.h"

#include "SystemFixture.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

TEST(MachineInfo, BrandLosesOnlyTheMarks) {
    EXPECT_EQ(withoutTrademarks("Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz"),
              "Intel Core i7-8650U CPU @ 1.90GHz");
    // Only the marks go; the spaces around them stay, so "7 (R)(TM)(TM)x " becomes "7 x ".
    EXPECT_EQ(withoutTrademarks(" AMD Ryzen 7 (R)(TM)(TM)x "), " AMD Ryzen 7 x ");
    // Matching is exact: lowercase or spaced-out marks are left alone.
    EXPECT_EQ(withoutTrademarks("(r) (tm) (T M)"), "(r) (tm) (T M)");
}

using MachineInfoFiles = testsupport::SystemFixture;

TEST_F(MachineInfoFiles, ReadsNameProcessorAndSystem) {
    // Only the first processor's model name is used; the second block's "other" is ignored.
    proc("cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) "
                    "Gold 6248 CPU @ 2.50GHz\n\nprocessor\t: 1\nmodel name\t: other\n");
    etc("os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                      "VERSION_ID=\"12\"\nID=debian\n");
    etc("hostname", "build-box\n");
    // The value is double-quoted with escaped quotes inside, which must come out unescaped.
    etc("machine-info", "PRETTY_HOSTNAME=\"Al's \\\"Work\\\" Laptop\"\n");
    sys("class/dmi/id/product_name", "ThinkPad X1\n");
    // PRETTY_NAME is not used: the description is NAME plus VERSION_ID padded from 12 to 12.0.0.
    EXPECT_EQ(MachineInfo::current(),
              (MachineInfo{"Al's \"Work\" Laptop", "Intel Xeon Gold 6248 CPU @ 2.50GHz",
                           "Debian GNU/Linux 12.0.0"}));

    ::unlink((root / "etc/machine-info").c_str());
    // Unquoted and single-quoted values are both accepted, and "22.04.3" loses its leading zero to
    // become 22.4.3.
    etc("os-release", "NAME=Ubuntu\nVERSION_ID='22.04.3'\n");
    EXPECT_EQ(MachineInfo::current().name, "build-box");
    EXPECT_EQ(MachineInfo::current().osVersion, "Ubuntu 22.4.3");

    // A blank hostname counts as none, so the DMI product name is used.
    etc("hostname", "\n");
    EXPECT_EQ(MachineInfo::current().name, "ThinkPad X1");
}

TEST_F(MachineInfoFiles, NothingReadableStillGivesADescription) {
    // With no files at all, the name and processor are empty, and the OS falls back to Linux with
    // version 0.0.0.
    EXPECT_EQ(MachineInfo::current(), (MachineInfo{"", "", "Linux 0.0.0"}));
}

} // namespace
} // namespace ferrow
