// Project files: the project's member drawings and its configuration, and damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "qelbase/QelDbProject.h"
#include "qelproject/QelProjectFile.h"
#include "testkit/TempDir.h"

TEST(QelProjectFile, MembersConfigurationAndDetailCategoriesAreRead) {
    testkit::TempDir dir;
    std::ofstream(dir.native("house.apj")) << "# a house\nnumber=P-7\nname=House\ndescription=\nprefix=Yes\n"
                                              "views=Views\ndrawing=plans\\ground.dwg\n\n[details]\n"
                                              "item=Client|Miller\nitem=Architect|Hahn\n[details]\nitem=Plot\n";
    std::unique_ptr<QelDbProject> project;
    QelProjectConfig config;
    ASSERT_EQ(qelproject::openProjectFile(dir.file("house.apj").c_str(), project, config), Korv::eOk);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->name(), L"House");
    EXPECT_EQ(config.number, L"P-7");
    EXPECT_TRUE(config.description.empty());
    EXPECT_TRUE(config.prefix);
    EXPECT_EQ(config.views, L"Views");
    ASSERT_EQ(config.details.size(), 2u);
    ASSERT_EQ(config.details[0].size(), 2u);
    EXPECT_EQ(config.details[0][1].name, L"Architect");
    EXPECT_EQ(config.details[0][1].value, L"Hahn");
    EXPECT_TRUE(config.details[1][0].value.empty());
    const std::wstring folder = dir.file("house.apj").substr(0, dir.file("house.apj").size() - 9);
    EXPECT_TRUE(project->isMember((folder + L"plans\\ground.dwg").c_str()));
    EXPECT_FALSE(project->isMember((folder + L"plans\\roof.dwg").c_str()));
}

TEST(QelProjectFile, MissingAndDamagedFilesHandOutNothing) {
    testkit::TempDir dir;
    std::unique_ptr<QelDbProject> project;
    QelProjectConfig config;
    EXPECT_EQ(qelproject::openProjectFile(dir.file("none.apj").c_str(), project, config), Korv::eNotFound);
    for (const char* text : {"name=A\nno equals sign\n", "colour=red\n", "item=Client|Miller\n"}) {
        std::ofstream(dir.native("bad.apj"), std::ios::trunc) << text;
        config.name = L"kept";
        EXPECT_EQ(qelproject::openProjectFile(dir.file("bad.apj").c_str(), project, config), Korv::eInvalidFormat)
            << text;
        EXPECT_EQ(project, nullptr);
        EXPECT_EQ(config.name, L"kept");
    }
}
