#include "CommandTable.h"

#include "Workbook.h"

#include <cmath>
#include <functional>
#include <unordered_map>

namespace commands {

const std::vector<Command> &table()
{
    static const std::vector<Command> commands{
        // 文件
        {.id = "actionNew", .text = "新建(&N)...", .tip = "新建", .shortcut = "Ctrl+N", .icon = "toolNew"},
        {.id = "actionOpen", .text = "打开(&O)...", .tip = "打开", .shortcut = "Ctrl+O", .icon = "toolOpen"},
        {.id = "actionSave", .text = "保存(&S)", .tip = "保存", .shortcut = "Ctrl+S", .icon = "toolSave"},
        {.id = "actionSaveAs", .text = "另存为(&A)..."},
        {.id = "actionSaveAsWeb", .text = "另存为网页(&G)..."},
        {.id = "actionClose", .text = "关闭(&C)"},
        {.id = "actionProperties", .text = "属性(&I)"},
        {.id = "saveWorkspace", .text = "保存工作区(&W)...", .later = true},
        {.id = "fileSearch", .text = "文件搜索(&H)...", .later = true},
        {.id = "filePermission", .text = "权限(&M)", .later = true},
        {.id = "webPreview", .text = "网页预览(&B)", .later = true},
        {.id = "fileSend", .text = "发送(&D)", .later = true},
        {.id = "fileExit", .text = "退出(&X)", .later = true},
        {.id = "editClipboard", .text = "剪贴板(&B)..."},
        {.id = "customViews", .text = "视面管理器(&V)...", .later = true},
        {.id = "pasteAsLink", .text = "粘贴为超链接(&H)", .later = true},
        {.id = "editLinks", .text = "链接(&K)...", .later = true},
        {.id = "editObject", .text = "对象(&O)", .later = true},
        {.id = "actionPageSetup", .text = "页面设置(&U)..."},
        {.id = "actionSetPrintArea", .text = "设置打印区域(&S)"},
        {.id = "actionClearPrintArea", .text = "取消打印区域(&C)"},
        {.id = "actionPrintPreview", .text = "打印预览(&V)", .tip = "打印预览", .icon = "toolPreview"},
        {.id = "actionPrint", .text = "打印(&P)...", .tip = "打印", .shortcut = "Ctrl+P", .icon = "toolPrint"},
        // 编辑
        {.id = "actionUndo", .text = "撤销(&U)", .tip = "撤销", .shortcut = "Ctrl+Z", .icon = "toolUndo"},
        {.id = "actionRedo", .text = "恢复(&R)", .tip = "恢复", .shortcut = "Ctrl+Y", .icon = "toolRedo"},
        {.id = "actionCut", .text = "剪切(&T)", .tip = "剪切", .shortcut = "Ctrl+X", .icon = "toolCut"},
        {.id = "actionCopy", .text = "复制(&C)", .tip = "复制", .shortcut = "Ctrl+C", .icon = "toolCopy"},
        {.id = "actionPaste", .text = "粘贴(&P)", .tip = "粘贴", .shortcut = "Ctrl+V", .icon = "toolPaste"},
        {.id = "actionPasteSpecial", .text = "选择性粘贴(&S)..."},
        {.id = "actionFillDown", .text = "向下填充(&D)", .shortcut = "Ctrl+D"},
        {.id = "actionSeries", .text = "序列(&S)..."},
        {.id = "actionClearAll", .text = "全部(&A)"},
        {.id = "actionClearFormats", .text = "格式(&F)"},
        {.id = "actionClearContents", .text = "内容(&C)"},
        {.id = "actionDeleteRows", .text = "整行(&R)"},
        {.id = "actionDeleteColumns", .text = "整列(&C)"},
        {.id = "actionDeleteSheet", .text = "删除工作表(&L)"},
        {.id = "actionMoveSheet", .text = "移动或复制工作表(&M)..."},
        {.id = "actionReplace", .text = "替换(&E)...", .shortcut = "Ctrl+H"},
        {.id = "actionGoTo", .text = "定位(&G)...", .shortcut = "Ctrl+G"},
        // 视图
        {.id = "toolbarStandard", .text = "常用", .checkable = true},
        {.id = "toolbarFormatting", .text = "格式", .checkable = true},
        {.id = "actionFormulaBar", .text = "编辑栏(&F)", .checkable = true},
        {.id = "actionStatusBar", .text = "状态栏(&S)", .checkable = true},
        {.id = "actionZoom", .text = "显示比例(&Z)..."},
        {.id = "actionTaskPane", .text = "任务窗格(&K)", .shortcut = "Ctrl+F1", .checkable = true},
        {.id = "actionFillRight", .text = "向右填充(&R)", .shortcut = "Ctrl+R"},
        {.id = "actionFillUp", .text = "向上填充(&U)"},
        {.id = "actionFillLeft", .text = "向左填充(&L)"},
        {.id = "actionFillSheets", .text = "至同组工作表(&A)..."},
        {.id = "actionFind", .text = "查找(&F)...", .shortcut = "Ctrl+F"},
        {.id = "actionClearComments", .text = "批注(&M)"},
        {.id = "ungroupSheets", .text = "取消组合工作表(&U)"},
        {.id = "actionFullScreen", .text = "全屏显示(&U)", .checkable = true},
        {.id = "closeFullScreen", .text = "关闭全屏显示(&C)"},
        {.id = "actionSplit", .text = "拆分(&S)"},
        {.id = "actionAutoFitRows", .text = "最适合的行高(&A)"},
        {.id = "actionAutoFitColumns", .text = "最适合的列宽(&A)"},
        {.id = "actionStandardWidth", .text = "标准列宽(&S)..."},
        {.id = "actionStyle", .text = "样式(&S)..."},
        {.id = "toolbarDrawing", .text = "绘图(&D)", .checkable = true},
        {.id = "toolbarChart", .text = "图表", .checkable = true},
        {.id = "toolbarReviewing", .text = "审阅", .checkable = true},
        {.id = "toolbarAuditing", .text = "公式审核(&U)", .checkable = true},
        // 插入
        {.id = "actionInsertCells", .text = "单元格(&E)..."},
        {.id = "actionInsertRows", .text = "行(&R)"},
        {.id = "actionInsertColumns", .text = "列(&C)"},
        {.id = "actionInsertSheet", .text = "工作表(&W)"},
        {.id = "actionChart", .text = "图表(&H)...", .tip = "图表向导", .icon = "toolChart"},
        {.id = "actionInsertFunction", .text = "函数(&F)...", .shortcut = "Shift+F3"},
        {.id = "actionDefineName", .text = "定义(&D)...", .shortcut = "Ctrl+F3"},
        {.id = "actionPageBreak", .text = "分页符(&B)"},
        {.id = "actionResetPageBreaks", .text = "重置所有分页符(&A)"},
        {.id = "actionNormalView", .text = "普通(&N)", .checkable = true},
        {.id = "actionBreakPreview", .text = "分页预览(&P)", .checkable = true},
        {.id = "actionHeaderFooter", .text = "页眉和页脚(&H)..."},
        {.id = "actionComment", .text = "批注(&M)"},
        // 格式
        {.id = "actionFormatCells", .text = "单元格(&E)...", .shortcut = "Ctrl+1"},
        {.id = "actionAutoFormat", .text = "自动套用格式(&A)..."},
        {.id = "actionConditionalFormat", .text = "条件格式(&D)..."},
        {.id = "actionRowHeight", .text = "行高(&E)..."},
        {.id = "actionHideRows", .text = "隐藏(&H)"},
        {.id = "actionUnhideRows", .text = "取消隐藏(&U)"},
        {.id = "actionColumnWidth", .text = "列宽(&E)..."},
        {.id = "actionHideColumns", .text = "隐藏(&H)"},
        {.id = "actionUnhideColumns", .text = "取消隐藏(&U)"},
        {.id = "actionRenameSheet", .text = "重命名(&R)"},
        {.id = "actionHideSheet", .text = "隐藏(&H)"},
        {.id = "actionUnhideSheet", .text = "取消隐藏(&U)..."},
        {.id = "actionTabColour", .text = "工作表标签颜色(&T)..."},
        // 工具
        {.id = "actionOptions", .text = "选项(&O)..."},
        {.id = "actionProtectSheet", .text = "保护工作表(&P)..."},
        {.id = "actionAllowEditRanges", .text = "允许用户编辑区域(&A)..."},
        {.id = "actionProtectWorkbook", .text = "保护工作簿(&W)..."},
        // 工具: 拼写检查, 错误检查, 公式审核 and its toolbar, 重新计算's keys
        {.id = "actionSpelling", .text = "拼写检查(&S)...", .tip = "拼写检查", .shortcut = "F7", .icon = "toolSpelling"},
        {.id = "actionErrorCheck", .text = "错误检查(&K)...", .tip = "错误检查", .icon = "auditErrorCheck"},
        {.id = "auditPrecedents", .text = "追踪引用单元格(&T)", .tip = "追踪引用单元格", .icon = "auditPrecedents"},
        {.id = "auditRemovePrecedents", .text = "移去引用单元格追踪箭头", .tip = "移去引用单元格追踪箭头", .icon = "auditRemovePrecedents"},
        {.id = "auditDependents", .text = "追踪从属单元格(&D)", .tip = "追踪从属单元格", .icon = "auditDependents"},
        {.id = "auditRemoveDependents", .text = "移去从属单元格追踪箭头", .tip = "移去从属单元格追踪箭头", .icon = "auditRemoveDependents"},
        {.id = "auditRemoveAll", .text = "移去所有箭头(&A)", .tip = "移去所有追踪箭头", .icon = "auditRemoveAll"},
        {.id = "auditError", .text = "追踪错误(&E)", .tip = "追踪错误", .icon = "auditError"},
        {.id = "auditCircle", .text = "圈释无效数据", .tip = "圈释无效数据", .icon = "auditCircle"},
        {.id = "auditClearCircles", .text = "清除无效数据标识圈", .tip = "清除无效数据标识圈", .icon = "auditClearCircles"},
        {.id = "auditEvaluate", .text = "公式求值(&F)...", .tip = "公式求值", .icon = "auditEvaluate"},
        {.id = "auditWatch", .text = "显示“监视窗口”(&W)", .tip = "显示监视窗口", .icon = "auditWatch"},
        {.id = "auditFormulas", .text = "公式审核模式(&M)", .shortcut = "Ctrl+`", .checkable = true},
        {.id = "auditShowToolbar", .text = "显示“公式审核”工具栏(&S)"},
        {.id = "calculateNow", .text = "重算活动工作簿", .shortcut = "F9"},
        {.id = "calculateSheet", .text = "重算活动工作表", .shortcut = "Shift+F9"},
        // 数据
        {.id = "actionSort", .text = "排序(&S)..."},
        {.id = "actionSubtotal", .text = "分类汇总(&B)..."},
        {.id = "actionAutoFilter", .text = "自动筛选(&F)"},
        {.id = "actionCustomFilter", .text = "自定义筛选(&C)..."},
        {.id = "actionAdvancedFilter", .text = "高级筛选(&A)..."},
        {.id = "actionShowAll", .text = "全部显示(&S)"},
        {.id = "actionPivot", .text = "数据透视表和数据透视图(&P)..."},
        {.id = "actionRefreshData", .text = "刷新数据(&R)", .tip = "刷新数据"},
        // The 数据透视表 toolbar and its menu.
        {.id = "pivotFormatReport", .text = "设置报告格式(&F)...", .tip = "设置报告格式"},
        {.id = "pivotChart", .text = "数据透视图(&P)", .tip = "图表向导"},
        {.id = "pivotWizard", .text = "数据透视表向导(&W)..."},
        {.id = "pivotOfflineOlap", .text = "离线 OLAP(&O)...", .later = true},
        {.id = "pivotHide", .text = "隐藏(&H)"},
        {.id = "pivotSelect", .text = "选定(&S)"},
        {.id = "pivotSelectLabels", .text = "标志(&L)"},
        {.id = "pivotSelectData", .text = "数据(&D)"},
        {.id = "pivotSelectBoth", .text = "标志与数据(&B)"},
        {.id = "pivotSelectWhole", .text = "整张表格(&E)"},
        {.id = "pivotSelectEnable", .text = "启用选定内容(&N)", .later = true},
        {.id = "pivotGroup", .text = "分组和显示明细数据(&G)"},
        {.id = "pivotGroupItems", .text = "组合(&G)...", .later = true},
        {.id = "pivotUngroupItems", .text = "取消组合(&U)", .later = true},
        {.id = "pivotFormulas", .text = "公式(&M)"},
        {.id = "pivotCalcField", .text = "计算字段(&F)..."},
        {.id = "pivotCalcItem", .text = "计算项(&I)...", .later = true},
        {.id = "pivotSolveOrder", .text = "求解次序(&S)...", .later = true},
        {.id = "pivotListFormulas", .text = "列出公式(&L)", .later = true},
        {.id = "pivotTableOptions", .text = "表选项(&O)..."},
        {.id = "pivotHideDetail", .text = "隐藏明细数据(&H)", .tip = "隐藏明细数据"},
        {.id = "pivotShowDetail", .text = "显示明细数据(&S)", .tip = "显示明细数据"},
        {.id = "pivotIncludeHidden", .text = "包含隐藏项", .tip = "包含隐藏项", .checkable = true},
        {.id = "pivotAlwaysShow", .text = "始终显示项目", .tip = "始终显示项目", .checkable = true},
        {.id = "pivotFieldSettings", .text = "字段设置(&N)...", .tip = "字段设置"},
        {.id = "pivotFieldList", .text = "显示字段列表(&L)", .tip = "隐藏/显示字段列表", .checkable = true},
        {.id = "actionMacros", .text = "宏(&M)...", .shortcut = "Alt+F8"},
        {.id = "actionRecordMacro", .text = "录制新宏(&R)..."},
        {.id = "actionStopRecording", .text = "停止录制", .tip = "停止录制"},
        {.id = "actionValidation", .text = "有效性(&L)..."},
        {.id = "actionDataForm", .text = "记录单(&O)..."},
        {.id = "actionTextColumns", .text = "分列(&E)..."},
        {.id = "actionImportData", .text = "导入数据(&D)..."},
        {.id = "actionConsolidate", .text = "合并计算(&N)..."},
        {.id = "actionHideDetail", .text = "隐藏明细数据(&H)"},
        {.id = "actionShowDetail", .text = "显示明细数据(&S)"},
        {.id = "actionGroup", .text = "组合(&G)...", .shortcut = "Alt+Shift+Right"},
        {.id = "actionUngroup", .text = "取消组合(&U)...", .shortcut = "Alt+Shift+Left"},
        {.id = "actionAutoOutline", .text = "自动建立分级显示(&A)"},
        {.id = "actionClearOutline", .text = "清除分级显示(&C)"},
        {.id = "actionOutlineSettings", .text = "设置(&E)..."},
        // 数据's other entries: 模拟运算表, and what 导入外部数据, 列表 and XML offer (not built: greyed).
        {.id = "actionDataTable", .text = "模拟运算表(&T)..."},
        {.id = "importWebQuery", .text = "新建 Web 查询(&W)...", .later = true},
        {.id = "importDatabaseQuery", .text = "新建数据库查询(&N)...", .later = true},
        {.id = "importEditQuery", .text = "编辑查询(&Q)...", .later = true},
        {.id = "importRangeProperties", .text = "数据区域属性(&A)...", .later = true},
        {.id = "importParameters", .text = "参数(&M)...", .later = true},
        {.id = "listResize", .text = "调整列表大小(&R)...", .later = true},
        {.id = "listTotalRow", .text = "汇总行(&T)", .later = true},
        {.id = "listToRange", .text = "转换为区域(&V)", .later = true},
        {.id = "listPublish", .text = "发布列表(&P)...", .later = true},
        {.id = "listView", .text = "查看服务器上的列表(&W)", .later = true},
        {.id = "listUnlink", .text = "取消链接列表(&U)", .later = true},
        {.id = "listSync", .text = "同步列表(&Y)", .later = true},
        {.id = "listDiscard", .text = "放弃更改并刷新(&D)", .later = true},
        {.id = "listHideBorders", .text = "隐藏不活动列表的边框(&B)", .later = true},
        {.id = "xmlSource", .text = "XML 源(&X)...", .later = true},
        {.id = "xmlMapProperties", .text = "XML 映射属性(&M)...", .later = true},
        {.id = "xmlEditQuery", .text = "编辑查询(&Q)...", .later = true},
        {.id = "xmlImport", .text = "导入(&I)...", .later = true},
        {.id = "xmlExport", .text = "导出(&E)...", .later = true},
        {.id = "xmlRefresh", .text = "刷新 XML 数据(&R)", .later = true},
        {.id = "xmlPacks", .text = "XML 扩展包(&P)...", .later = true},
        // 窗口, 帮助
        {.id = "actionFreeze", .text = "冻结窗格(&F)"},
        {.id = "actionNewWindow", .text = "新建窗口(&N)"},
        {.id = "actionArrange", .text = "重排窗口(&A)..."},
        {.id = "actionCompare", .text = "并排比较(&B)..."},
        {.id = "actionHideWindow", .text = "隐藏(&H)"},
        {.id = "actionUnhideWindow", .text = "取消隐藏(&U)..."},
        {.id = "actionShareWorkbook", .text = "共享工作簿(&B)..."},
        {.id = "actionAbout", .text = "关于(&A)"},
        // The toolbars' own buttons.
        {.id = "toolPainter", .text = "格式刷", .tip = "格式刷", .icon = "toolPainter"},
        {.id = "toolAutoSum", .text = "Σ", .tip = "自动求和", .icon = "toolAutoSum"},
        {.id = "autoSumSum", .text = "求和(&S)"},
        {.id = "autoSumAverage", .text = "平均值(&A)"},
        {.id = "autoSumCount", .text = "计数(&C)"},
        {.id = "autoSumMax", .text = "最大值(&M)"},
        {.id = "autoSumMin", .text = "最小值(&I)"},
        {.id = "autoSumMore", .text = "其他函数(&F)..."},
        {.id = "toolSortAscending", .text = "升序", .tip = "升序排序", .icon = "toolSortAscending"},
        {.id = "toolSortDescending", .text = "降序", .tip = "降序排序", .icon = "toolSortDescending"},
        {.id = "toolBold", .text = "B", .tip = "加粗", .shortcut = "Ctrl+B", .icon = "toolBold"},
        {.id = "toolItalic", .text = "I", .tip = "倾斜", .shortcut = "Ctrl+I", .icon = "toolItalic"},
        {.id = "toolUnderline", .text = "U", .tip = "下划线", .shortcut = "Ctrl+U", .icon = "toolUnderline"},
        {.id = "toolAlignLeft", .text = "左", .tip = "左对齐", .icon = "toolAlignLeft"},
        {.id = "toolAlignCenter", .text = "中", .tip = "居中", .icon = "toolAlignCenter"},
        {.id = "toolAlignRight", .text = "右", .tip = "右对齐", .icon = "toolAlignRight"},
        {.id = "toolMerge", .text = "合并居中", .tip = "合并及居中", .icon = "toolMerge"},
        {.id = "toolCurrency", .text = "¥", .tip = "货币样式", .icon = "toolCurrency"},
        {.id = "toolPercent", .text = "%", .tip = "百分比样式", .icon = "toolPercent"},
        {.id = "toolThousands", .text = ",", .tip = "千位分隔样式", .icon = "toolThousands"},
        {.id = "toolMoreDecimals", .text = "+.0", .tip = "增加小数位数", .icon = "toolMoreDecimals"},
        {.id = "toolFewerDecimals", .text = "-.0", .tip = "减少小数位数", .icon = "toolFewerDecimals"},
        {.id = "toolBorders", .text = "边框", .tip = "边框（所有框线）", .icon = "toolBorders"},
        {.id = "toolFill", .text = "填充", .tip = "填充颜色（黄色）", .icon = "toolFill"},
        {.id = "toolFontColour", .text = "字色", .tip = "字体颜色（红色）", .icon = "toolFontColour"},
        {.id = "toolIndentLess", .text = "减少缩进量", .tip = "减少缩进量", .icon = "toolIndentLess"},
        {.id = "toolIndentMore", .text = "增加缩进量", .tip = "增加缩进量", .icon = "toolIndentMore"},
        {.id = "fontName", .text = "字体", .tip = "字体", .box = true},
        {.id = "fontSize", .text = "字号", .tip = "字号", .box = true},
        {.id = "zoomBox", .text = "显示比例", .tip = "显示比例", .box = true},
        // The arrow beside 自动求和: its list of functions.
        {.id = "autoSumMenu", .text = "自动求和", .tip = "自动求和", .icon = "toolDropArrow"},
        {.id = "toolPermission", .text = "权限", .tip = "权限（无限制的访问）", .icon = "toolPermission", .later = true},
        {.id = "toolSpelling", .text = "拼写检查", .tip = "拼写检查", .icon = "toolSpelling"},
        {.id = "toolDrawing", .text = "绘图", .tip = "绘图", .icon = "toolDrawing", .checkable = true},
        {.id = "toolHelp", .text = "帮助", .tip = "帮助", .icon = "toolHelp", .later = true},
        // The context menus' own entries.
        {.id = "deleteCells", .text = "删除(&D)..."},
        {.id = "deleteComment", .text = "删除批注(&M)"},
        {.id = "showComment", .text = "显示批注(&O)"},
        {.id = "pickFromList", .text = "从下拉列表中选择(&K)..."},
        {.id = "addWatch", .text = "添加监视点(&W)"},
        {.id = "createList", .text = "创建列表(&C)...", .later = true},
        {.id = "hyperlink", .text = "超链接(&I)...", .tip = "插入超链接", .shortcut = "Ctrl+K", .icon = "toolHyperlink"},
        // Links, comment boxes, symbols
        {.id = "hideComment", .text = "隐藏批注(&O)"},
        {.id = "editHyperlink", .text = "编辑超链接(&H)..."},
        {.id = "openHyperlink", .text = "打开超链接(&O)"},
        {.id = "removeHyperlink", .text = "取消超链接(&R)"},
        {.id = "viewComments", .text = "批注(&C)", .checkable = true},
        {.id = "insertSymbol", .text = "符号(&S)..."},
        {.id = "specialSymbol", .text = "特殊符号(&Y)..."},
        // Drawing objects
        {.id = "insertClipArt", .text = "剪贴画(&C)...", .tip = "插入剪贴画"},
        {.id = "insertPictureFile", .text = "来自文件(&F)...", .tip = "插入图片"},
        {.id = "sheetBackground", .text = "背景(&B)..."},
        {.id = "insertAutoShape", .text = "自选图形(&A)", .tip = "自选图形"},
        {.id = "insertWordArt", .text = "艺术字(&W)...", .tip = "插入艺术字"},
        {.id = "textboxHorizontal", .text = "横排(&H)", .tip = "文本框"},
        {.id = "textboxVertical", .text = "竖排(&V)", .tip = "竖排文本框"},
        {.id = "drawLine", .text = "直线", .tip = "直线"},
        {.id = "drawArrow", .text = "箭头", .tip = "箭头"},
        {.id = "drawRect", .text = "矩形", .tip = "矩形"},
        {.id = "drawOval", .text = "椭圆", .tip = "椭圆"},
        {.id = "formatObject", .text = "设置对象格式(&O)..."},
        {.id = "deleteObject", .text = "删除对象"},
        {.id = "bringToFront", .text = "置于顶层(&R)"},
        {.id = "sendToBack", .text = "置于底层(&K)"},
        {.id = "bringForward", .text = "上移一层(&F)"},
        {.id = "sendBackward", .text = "下移一层(&B)"},
        // The 绘图 toolbar, its 绘图 menu and the 图片 toolbar
        {.id = "drawingMenu", .text = "绘图(&R)", .tip = "绘图"},
        {.id = "objGroup", .text = "组合(&G)"},
        {.id = "objUngroup", .text = "取消组合(&U)"},
        {.id = "objRegroup", .text = "重新组合(&O)"},
        {.id = "alignLeft", .text = "左对齐(&L)"},
        {.id = "alignCentre", .text = "水平居中(&C)"},
        {.id = "alignRight", .text = "右对齐(&R)"},
        {.id = "alignTop", .text = "顶端对齐(&T)"},
        {.id = "alignMiddle", .text = "垂直居中(&M)"},
        {.id = "alignBottom", .text = "底端对齐(&B)"},
        {.id = "distributeAcross", .text = "横向分布(&H)"},
        {.id = "distributeDown", .text = "纵向分布(&V)"},
        {.id = "rotateFree", .text = "自由旋转(&P)"},
        {.id = "rotateLeft", .text = "向左旋转 90°(&L)"},
        {.id = "rotateRight", .text = "向右旋转 90°(&T)"},
        {.id = "flipHorizontal", .text = "水平翻转(&H)"},
        {.id = "flipVertical", .text = "垂直翻转(&V)"},
        {.id = "shapeDefaults", .text = "设置自选图形的默认效果(&I)"},
        {.id = "selectObjects", .text = "选择对象", .tip = "选择对象", .checkable = true},
        {.id = "orgChart", .text = "组织结构图(&O)", .tip = "插入组织结构图或其他图示"},
        {.id = "insertOrgChart", .text = "组织结构图(&O)", .tip = "插入组织结构图"},
        {.id = "insertDiagram", .text = "图示(&G)..."},
        {.id = "insertObject", .text = "对象(&O)...", .later = true},
        {.id = "drawFill", .text = "填充颜色", .tip = "填充颜色"},
        {.id = "drawLineColour", .text = "线条颜色", .tip = "线条颜色"},
        {.id = "drawFontColour", .text = "字体颜色", .tip = "字体颜色"},
        {.id = "drawLineStyle", .text = "线型", .tip = "线型"},
        {.id = "drawDashStyle", .text = "虚线线型", .tip = "虚线线型"},
        {.id = "drawArrowStyle", .text = "箭头样式", .tip = "箭头样式"},
        {.id = "drawShadow", .text = "阴影样式", .tip = "阴影样式"},
        {.id = "draw3D", .text = "三维效果样式", .tip = "三维效果样式"},
        {.id = "lookUp", .text = "查阅(&L)...", .later = true},
        {.id = "selectAllSheets", .text = "选定全部工作表(&S)"},
        {.id = "viewCode", .text = "查看代码(&V)", .later = true},
        {.id = "customizeToolbars", .text = "自定义(&C)..."},
        // 视图→工具栏's other bars, and the small bars' own buttons
        {.id = "toolbarBorders", .text = "边框", .checkable = true},
        {.id = "toolbarExternalData", .text = "外部数据", .checkable = true},
        {.id = "toolbarProtection", .text = "保护", .checkable = true},
        {.id = "toolbarTaskPane", .text = "任务窗格", .checkable = true},
        {.id = "toolbarWatch", .text = "监视窗口", .checkable = true},
        {.id = "toolbarWordArt", .text = "艺术字", .checkable = true},
        {.id = "reviewNewComment", .text = "新批注(&M)", .tip = "新批注"},
        {.id = "reviewShowAll", .text = "显示所有批注(&A)", .tip = "显示所有批注"},
        {.id = "chartByRow", .text = "按行", .tip = "按行", .later = true},
        {.id = "chartByColumn", .text = "按列", .tip = "按列", .later = true},
        {.id = "chartLegend", .text = "图例", .tip = "图例", .later = true},
        {.id = "chartType", .text = "图表类型(&Y)..."},
        {.id = "chartData", .text = "源数据(&S)..."},
        {.id = "chartOptions", .text = "图表选项(&O)..."},
        {.id = "chartLocation", .text = "位置(&L)..."},
        {.id = "chartAddData", .text = "添加数据(&A)..."},
        {.id = "chartTrendline", .text = "添加趋势线(&R)..."},
        {.id = "chart3DView", .text = "设置三维视图格式(&V)..."},
        {.id = "chartFormatPart", .text = "图表区格式(&F)..."},
        {.id = "chartClear", .text = "清除(&A)"},
    };
    return commands;
}

const Command *find(const QString &id)
{
    static const std::unordered_map<QString, const Command *> byId = [] {
        std::unordered_map<QString, const Command *> map;
        for (const Command &c : table())
            map.emplace(QString::fromLatin1(c.id), &c);
        return map;
    }();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

namespace {

Entry item(const char *id, const char *text = nullptr)
{
    return Entry{QString::fromLatin1(id), text ? QString::fromUtf8(text) : QString()};
}

Entry separator()
{
    return Entry{QStringLiteral("-")};
}

Entry submenu(const char *title, Menu items, const char *name = "")
{
    return Entry{QString(), QString::fromUtf8(title), std::move(items), QString::fromLatin1(name)};
}

// The first block of every cell, row and column menu.
Menu clipboardPart()
{
    return {item("actionCut"), item("actionCopy"), item("actionPaste"), item("actionPasteSpecial"), separator()};
}

} // namespace

const Menu &menuBar()
{
    static const Menu bar{
        submenu("文件(&F)",
                {item("actionNew"), item("actionOpen"), item("actionClose"), separator(), item("actionSave"), item("actionSaveAs"),
                 item("actionSaveAsWeb"), item("saveWorkspace"), item("fileSearch"), separator(), item("filePermission"), separator(),
                 item("webPreview"), separator(),
                 item("actionPageSetup"), submenu("打印区域(&T)", {item("actionSetPrintArea"), item("actionClearPrintArea")}),
                 item("actionPrintPreview"), item("actionPrint"), separator(), item("fileSend"), item("actionProperties"),
                 separator(), item("fileExit")},
                "menuFile"),
        submenu("编辑(&E)",
                {item("actionUndo"), item("actionRedo"), separator(), item("actionCut"), item("actionCopy"), item("editClipboard"),
                 item("actionPaste"), item("actionPasteSpecial"), item("pasteAsLink"), separator(), submenu("填充(&I)", {item("actionFillDown"), item("actionFillRight"), item("actionFillUp"), item("actionFillLeft"),
                                     item("actionFillSheets"), item("actionSeries")}),
                 submenu("清除(&A)", {item("actionClearAll"), item("actionClearFormats"), item("actionClearContents"),
                                      item("actionClearComments")}),
                 item("deleteCells"), item("actionDeleteSheet"),
                 item("actionMoveSheet"), separator(), item("actionFind"), item("actionReplace"), item("actionGoTo"),
                 separator(), item("editLinks"), item("editObject")},
                "menuEdit"),
        submenu("视图(&V)",
                {item("actionNormalView"), item("actionBreakPreview"), separator(), item("actionTaskPane"),
                 submenu("工具栏(&T)", toolbarMenu(), "menuToolbars"),
                 item("actionFormulaBar"), item("actionStatusBar"), separator(), item("actionHeaderFooter"), item("viewComments"), separator(),
                 item("customViews"), item("actionFullScreen"), item("actionZoom")},
                "menuView"),
        submenu("插入(&I)",
                {item("actionInsertCells"), item("actionInsertRows"), item("actionInsertColumns"), item("actionInsertSheet"),
                 item("actionChart"), item("insertSymbol"), item("specialSymbol"), item("actionPageBreak"), separator(),
                 item("actionInsertFunction"), submenu("名称(&N)", {item("actionDefineName")}, "menuName"), item("actionComment"),
                 separator(),
                 submenu("图片(&P)", {item("insertClipArt"), item("insertPictureFile"), item("insertOrgChart"), item("insertAutoShape"),
                                     item("insertWordArt")},
                         "menuPicture"),
                 item("insertDiagram"), submenu("文本框(&X)", {item("textboxHorizontal"), item("textboxVertical")}, "menuTextBox"),
                 item("insertObject"), item("hyperlink")},
                "menuInsert"),
        submenu("格式(&O)",
                {item("actionFormatCells"),
                 submenu("行(&R)", {item("actionRowHeight"), item("actionAutoFitRows"), item("actionHideRows"), item("actionUnhideRows")}),
                 submenu("列(&C)", {item("actionColumnWidth"), item("actionAutoFitColumns"), item("actionHideColumns"),
                                    item("actionUnhideColumns"), item("actionStandardWidth")}),
                 submenu("工作表(&H)", {item("actionRenameSheet"), item("actionHideSheet"), item("actionUnhideSheet"),
                                        item("sheetBackground"), item("actionTabColour")}),
                 separator(), item("actionAutoFormat"), item("actionConditionalFormat"), item("actionStyle")},
                "menuFormat"),
        submenu("工具(&T)",
                {item("actionSpelling"), item("actionErrorCheck"), separator(), item("actionShareWorkbook"),
                 submenu("保护(&P)", {item("actionProtectSheet"), item("actionAllowEditRanges"), item("actionProtectWorkbook")},
                         "menuProtect"),
                 separator(),
                 submenu("公式审核(&U)",
                         {item("auditPrecedents"), item("auditDependents"), item("auditError"), item("auditRemoveAll"),
                          separator(), item("auditEvaluate"), item("auditWatch"), separator(), item("auditFormulas"),
                          item("auditShowToolbar")},
                         "menuAuditing"),
                 submenu("宏(&M)", {item("actionMacros"), item("actionRecordMacro")}, "menuMacro"),
                 separator(), item("customizeToolbars"), item("actionOptions")},
                "menuTools"),
        submenu("数据(&D)",
                {item("actionSort"),
                 submenu("筛选(&F)", {item("actionAutoFilter"), item("actionCustomFilter"), item("actionShowAll"),
                                      item("actionAdvancedFilter")}),
                 separator(), item("actionDataForm"), item("actionSubtotal"), item("actionValidation"), separator(),
                 item("actionDataTable"), item("actionTextColumns"), item("actionConsolidate"),
                 submenu("组及分级显示(&G)", {item("actionHideDetail"), item("actionShowDetail"), separator(), item("actionGroup"),
                                            item("actionUngroup"), separator(), item("actionAutoOutline"), item("actionClearOutline"),
                                            separator(), item("actionOutlineSettings")}, "menuOutline"),
                 separator(), item("actionPivot"),
                 submenu("导入外部数据(&D)", {item("actionImportData"), separator(), item("importWebQuery"), item("importDatabaseQuery"),
                                              separator(), item("importEditQuery"), item("importRangeProperties"), item("importParameters")},
                         "menuImportData"),
                 submenu("列表(&I)", {item("createList"), item("listResize"), separator(), item("listTotalRow"), item("listToRange"),
                                      separator(), item("listPublish"), item("listView"), item("listUnlink"), separator(),
                                      item("listSync"), item("listDiscard"), separator(), item("listHideBorders")},
                         "menuList"),
                 submenu("XML(&X)", {item("xmlSource"), item("xmlMapProperties"), item("xmlEditQuery"), separator(), item("xmlImport"),
                                     item("xmlExport"), separator(), item("xmlRefresh"), separator(), item("xmlPacks")},
                         "menuXml"),
                 separator(), item("actionRefreshData")},
                "menuData"),
        // In the 数据 menu's place while a chart is selected.
        submenu("图表(&C)",
                {item("chartType"), item("chartData"), item("chartOptions"), item("chartLocation"), separator(),
                 item("chartAddData"), item("chartTrendline"), separator(), item("chart3DView")},
                "menuChart"),
        submenu("窗口(&W)",
                {item("actionNewWindow"), item("actionArrange"), item("actionCompare"), separator(), item("actionHideWindow"),
                 item("actionUnhideWindow"), separator(), item("actionSplit"), item("actionFreeze")},
                "menuWindow"),
        submenu("帮助(&H)", {item("actionAbout")}, "menuHelp"),
    };
    return bar;
}

QStringList standardToolbar()
{
    return {QStringLiteral("actionNew"), QStringLiteral("actionOpen"), QStringLiteral("actionSave"), QStringLiteral("toolPermission"),
            QStringLiteral("-"), QStringLiteral("actionPrint"), QStringLiteral("actionPrintPreview"), QStringLiteral("toolSpelling"),
            QStringLiteral("-"), QStringLiteral("actionCut"), QStringLiteral("actionCopy"), QStringLiteral("actionPaste"),
            QStringLiteral("toolPainter"), QStringLiteral("-"), QStringLiteral("actionUndo"), QStringLiteral("actionRedo"),
            QStringLiteral("-"), QStringLiteral("hyperlink"), QStringLiteral("toolAutoSum"), QStringLiteral("autoSumMenu"),
            QStringLiteral("toolSortAscending"), QStringLiteral("toolSortDescending"), QStringLiteral("-"),
            QStringLiteral("actionChart"), QStringLiteral("toolDrawing"), QStringLiteral("zoomBox"), QStringLiteral("-"),
            QStringLiteral("toolHelp")};
}

QStringList pivotToolbar()
{
    return {QStringLiteral("pivotFormatReport"), QStringLiteral("pivotChart"), QStringLiteral("-"),
            QStringLiteral("pivotHideDetail"), QStringLiteral("pivotShowDetail"), QStringLiteral("-"),
            QStringLiteral("actionRefreshData"), QStringLiteral("-"), QStringLiteral("pivotIncludeHidden"),
            QStringLiteral("pivotAlwaysShow"), QStringLiteral("-"), QStringLiteral("pivotFieldSettings"),
            QStringLiteral("pivotFieldList")};
}

QStringList pivotMenu()
{
    return {QStringLiteral("pivotFormatReport"), QStringLiteral("pivotChart"), QStringLiteral("pivotWizard"),
            QStringLiteral("actionRefreshData"), QStringLiteral("pivotOfflineOlap"), QStringLiteral("-"), QStringLiteral("pivotHide"),
            QStringLiteral("pivotSelect"), QStringLiteral("-"), QStringLiteral("pivotGroup"), QStringLiteral("-"),
            QStringLiteral("pivotFormulas"), QStringLiteral("pivotFieldSettings"), QStringLiteral("pivotTableOptions"),
            QStringLiteral("pivotFieldList")};
}

QStringList pivotSubmenu(const QString &id)
{
    if (id == QLatin1String("pivotSelect"))
        return {QStringLiteral("pivotSelectLabels"), QStringLiteral("pivotSelectData"), QStringLiteral("pivotSelectBoth"),
                QStringLiteral("-"), QStringLiteral("pivotSelectWhole"), QStringLiteral("-"), QStringLiteral("pivotSelectEnable")};
    if (id == QLatin1String("pivotGroup"))
        return {QStringLiteral("pivotHideDetail"), QStringLiteral("pivotShowDetail"), QStringLiteral("-"),
                QStringLiteral("pivotGroupItems"), QStringLiteral("pivotUngroupItems")};
    if (id == QLatin1String("pivotFormulas"))
        return {QStringLiteral("pivotCalcField"), QStringLiteral("pivotCalcItem"), QStringLiteral("pivotSolveOrder"),
                QStringLiteral("pivotListFormulas")};
    return {};
}

QStringList auditingToolbar()
{
    return {QStringLiteral("actionErrorCheck"), QStringLiteral("-"), QStringLiteral("auditPrecedents"),
            QStringLiteral("auditRemovePrecedents"), QStringLiteral("auditDependents"), QStringLiteral("auditRemoveDependents"),
            QStringLiteral("auditRemoveAll"), QStringLiteral("auditError"), QStringLiteral("-"), QStringLiteral("auditCircle"),
            QStringLiteral("auditClearCircles"), QStringLiteral("-"), QStringLiteral("auditWatch"), QStringLiteral("auditEvaluate")};
}

QStringList formattingToolbar()
{
    return {QStringLiteral("fontName"), QStringLiteral("fontSize"), QStringLiteral("-"), QStringLiteral("toolBold"),
            QStringLiteral("toolItalic"), QStringLiteral("toolUnderline"), QStringLiteral("-"), QStringLiteral("toolAlignLeft"),
            QStringLiteral("toolAlignCenter"), QStringLiteral("toolAlignRight"), QStringLiteral("toolMerge"), QStringLiteral("-"),
            QStringLiteral("toolCurrency"), QStringLiteral("toolPercent"), QStringLiteral("toolThousands"),
            QStringLiteral("toolMoreDecimals"), QStringLiteral("toolFewerDecimals"), QStringLiteral("-"),
            QStringLiteral("toolIndentLess"), QStringLiteral("toolIndentMore"), QStringLiteral("-"), QStringLiteral("toolBorders"),
            QStringLiteral("toolFill"), QStringLiteral("toolFontColour")};
}

const std::vector<BorderChoice> &borderChoices()
{
    static const std::vector<BorderChoice> choices{
        {"none", "无框线"},
        {"bottom", "下框线"},
        {"left", "左框线"},
        {"right", "右框线"},
        {"double-bottom", "双底框线"},
        {"thick-bottom", "粗底框线"},
        {"top-bottom", "上框线和下框线"},
        {"top-thick-bottom", "上框线和粗下框线"},
        {"top-double-bottom", "上框线和双下框线"},
        {"all", "所有框线"},
        {"outline", "外侧框线"},
        {"thick-outline", "粗匣框线"},
    };
    return choices;
}

QStringList fontFaces()
{
    // Latin faces first, then the Chinese ones, as the list ran then.
    return {QStringLiteral("Arial"),         QStringLiteral("Arial Black"),     QStringLiteral("Arial Narrow"),
            QStringLiteral("Comic Sans MS"), QStringLiteral("Courier New"),     QStringLiteral("Georgia"),
            QStringLiteral("Impact"),        QStringLiteral("Tahoma"),          QStringLiteral("Times New Roman"),
            QStringLiteral("Verdana"),       QStringLiteral("仿宋_GB2312"),     QStringLiteral("黑体"),
            QStringLiteral("楷体_GB2312"),   QStringLiteral("隶书"),            QStringLiteral("宋体"),
            QStringLiteral("新宋体"),        QStringLiteral("幼圆"),            QStringLiteral("华文行楷"),
            QStringLiteral("华文中宋"),      QStringLiteral("方正舒体"),        QStringLiteral("方正姚体")};
}

QStringList fontSizes()
{
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("10.5"), QStringLiteral("11"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
            QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"),
            QStringLiteral("72")};
}

QString fontSize(const QString &typed, QString *message)
{
    bool ok = false;
    const double points = typed.trimmed().toDouble(&ok);
    if (!ok) {
        *message = QStringLiteral("您键入的数值不正确。");
        return {};
    }
    // Whole and half points, 1 to 409; anything else is refused, not rounded.
    if (points < 1 || points > 409 || points * 2 != std::floor(points * 2)) {
        *message = QStringLiteral("数字必须介于 1 和 409 之间。");
        return {};
    }
    return QString::number(points);
}

QStringList zoomChoices()
{
    return {QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
            QStringLiteral("25%"), QStringLiteral("选定区域")};
}

int zoomPercent(const QString &typed, QString *message)
{
    QString text = typed.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    if (!ok) {
        *message = QStringLiteral("您键入的数值不正确。");
        return 0;
    }
    if (percent < 10 || percent > 400) {
        *message = QStringLiteral("数字必须介于 10 和 400 之间。");
        return 0;
    }
    return int(std::lround(percent));
}

QString stepTitle(const QString &step)
{
    const QString verb = step.section(u' ', 0, 0);
    static const std::unordered_map<QString, const char *> verbs{
        {QStringLiteral("enter"), "键入"},          {QStringLiteral("clear"), "清除"},
        {QStringLiteral("clearformats"), "清除"},   {QStringLiteral("clearall"), "清除"},
        {QStringLiteral("copy"), "粘贴"},           {QStringLiteral("move"), "移动"},
        {QStringLiteral("fill"), "自动填充"},       {QStringLiteral("series"), "序列"},
        {QStringLiteral("replace"), "替换"},        {QStringLiteral("comment"), "批注"},
        {QStringLiteral("borders"), "边框"},        {QStringLiteral("merge"), "合并及居中"},
        {QStringLiteral("unmerge"), "合并及居中"},  {QStringLiteral("autoformat"), "自动套用格式"},
        {QStringLiteral("condformat"), "条件格式"}, {QStringLiteral("sort"), "排序"},
        {QStringLiteral("insertrows"), "插入行"},   {QStringLiteral("deleterows"), "删除行"},
        {QStringLiteral("insertcols"), "插入列"},   {QStringLiteral("deletecols"), "删除列"},
        {QStringLiteral("insertcells"), "插入"},    {QStringLiteral("deletecells"), "删除"},
        {QStringLiteral("colwidth"), "列宽"},       {QStringLiteral("rowheight"), "行高"},
        {QStringLiteral("renamesheet"), "重命名工作表"}, {QStringLiteral("zoom"), "显示比例"},
        {QStringLiteral("subtotal"), "分类汇总"},   {QStringLiteral("validate"), "有效性"},
        {QStringLiteral("fillin"), "填充"},         {QStringLiteral("fillsheets"), "填充"},
        {QStringLiteral("pastespecial"), "选择性粘贴"}, {QStringLiteral("replaceall"), "替换"},
        {QStringLiteral("clearcomments"), "清除"},  {QStringLiteral("style"), "样式"},
        {QStringLiteral("definestyle"), "样式"},    {QStringLiteral("deletestyle"), "样式"},
        {QStringLiteral("autofitcols"), "列宽"},    {QStringLiteral("autofitrows"), "行高"},
        {QStringLiteral("stdwidth"), "标准列宽"},
        {QStringLiteral("consolidate"), "合并计算"}, {QStringLiteral("outlinegroup"), "组合"},
        {QStringLiteral("outlineungroup"), "取消组合"}, {QStringLiteral("autooutline"), "自动建立分级显示"},
        {QStringLiteral("clearoutline"), "清除分级显示"},
    };
    if (verb == QLatin1String("format")) {
        // Named by what the button set: the toolbar sends one key a step.
        static const std::unordered_map<QString, const char *> keys{
            {QStringLiteral("font"), "字体"},        {QStringLiteral("size"), "字号"},
            {QStringLiteral("bold"), "加粗"},        {QStringLiteral("italic"), "倾斜"},
            {QStringLiteral("underline"), "下划线"}, {QStringLiteral("fill"), "填充颜色"},
            {QStringLiteral("color"), "字体颜色"},   {QStringLiteral("indent"), "缩进"},
            {QStringLiteral("align"), "对齐"},       {QStringLiteral("numfmt"), "数字格式"},
        };
        const QStringList words = velmora::formula::splitStep(step);
        if (words.size() == 3 || (words.size() == 4 && words[3].startsWith(QLatin1String("align=")))) {
            const QString key = words[2].section(u'=', 0, 0);
            const auto found = keys.find(key);
            if (found != keys.end())
                return QString::fromUtf8(found->second);
        }
        return QStringLiteral("设置单元格格式");
    }
    const auto found = verbs.find(verb);
    return found != verbs.end() ? QString::fromUtf8(found->second) : QStringLiteral("操作");
}

Menu cellMenu(bool hasComment)
{
    return cellMenu(hasComment, false, false);
}

Menu cellMenu(bool hasComment, bool commentShown, bool hasLink)
{
    Menu menu = clipboardPart();
    menu.insert(menu.end(), {item("actionInsertCells", "插入(&I)..."), item("deleteCells"),
                             item("actionClearContents", "清除内容(&N)"), separator()});
    if (hasComment)
        menu.insert(menu.end(), {item("actionComment", "编辑批注(&E)"), item("deleteComment"),
                                 item(commentShown ? "hideComment" : "showComment")});
    else
        menu.push_back(item("actionComment", "插入批注(&M)"));
    menu.insert(menu.end(), {separator(), item("actionFormatCells", "设置单元格格式(&F)..."), item("pickFromList"),
                             item("addWatch"), item("createList")});
    // A cell with a link offers it to be edited, followed or taken off.
    if (hasLink)
        menu.insert(menu.end(), {item("editHyperlink"), item("openHyperlink"), item("removeHyperlink")});
    else
        menu.push_back(item("hyperlink", "超链接(&H)..."));
    menu.push_back(item("lookUp"));
    // Shown only in 分页预览.
    menu.push_back(item("actionResetPageBreaks"));
    return menu;
}

Menu rowHeaderMenu()
{
    Menu menu = clipboardPart();
    menu.insert(menu.end(), {item("actionInsertRows", "插入(&I)"), item("actionDeleteRows", "删除(&D)"),
                             item("actionClearContents", "清除内容(&N)"), separator(),
                             item("actionFormatCells", "设置单元格格式(&F)..."), item("actionRowHeight", "行高(&R)..."),
                             item("actionHideRows"), item("actionUnhideRows")});
    return menu;
}

Menu columnHeaderMenu()
{
    Menu menu = clipboardPart();
    menu.insert(menu.end(), {item("actionInsertColumns", "插入(&I)"), item("actionDeleteColumns", "删除(&D)"),
                             item("actionClearContents", "清除内容(&N)"), separator(),
                             item("actionFormatCells", "设置单元格格式(&F)..."), item("actionColumnWidth", "列宽(&W)..."),
                             item("actionHideColumns"), item("actionUnhideColumns")});
    return menu;
}

Menu cornerMenu()
{
    Menu menu = clipboardPart();
    menu.insert(menu.end(), {item("actionInsertCells", "插入(&I)..."), item("deleteCells"),
                             item("actionClearContents", "清除内容(&N)"), separator(),
                             item("actionFormatCells", "设置单元格格式(&F)...")});
    return menu;
}

Menu sheetTabMenu(bool grouped)
{
    Menu menu{item("actionInsertSheet", "插入(&I)..."), item("actionDeleteSheet", "删除(&D)"), item("actionRenameSheet"),
              item("actionMoveSheet"), item("selectAllSheets"), item("actionTabColour"), separator(), item("viewCode")};
    // With several sheets selected, 选定全部工作表 gives way to undoing their group.
    if (grouped)
        menu[4] = item("ungroupSheets");
    return menu;
}

Menu autoSumMenu()
{
    return {item("autoSumSum"), item("autoSumAverage"), item("autoSumCount"), item("autoSumMax"), item("autoSumMin"),
            separator(), item("autoSumMore")};
}

Menu toolbarMenu()
{
    Menu menu;
    for (const ToolbarEntry &bar : toolbars())
        menu.push_back(item(bar.toggle));
    menu.insert(menu.end(), {separator(), item("customizeToolbars")});
    return menu;
}

const std::vector<ToolbarEntry> &toolbars()
{
    // As 视图→工具栏 lists them. The 任务窗格 and 监视窗口 entries show those windows.
    static const std::vector<ToolbarEntry> bars{
        {"常用", "toolbarStandard"},   {"格式", "toolbarFormatting"}, {"边框", "toolbarBorders"},
        {"图表", "toolbarChart"},      {"绘图", "toolbarDrawing"},    {"外部数据", "toolbarExternalData"},
        {"公式审核", "toolbarAuditing"}, {"保护", "toolbarProtection"}, {"审阅", "toolbarReviewing"},
        {"任务窗格", "toolbarTaskPane"}, {"监视窗口", "toolbarWatch"},  {"艺术字", "toolbarWordArt"},
    };
    return bars;
}

QStringList toolbarButtons(const QString &bar)
{
    auto ids = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *id : list)
            out << QString::fromLatin1(id);
        return out;
    };
    if (bar == u"常用")
        return standardToolbar();
    if (bar == u"格式")
        return formattingToolbar();
    if (bar == u"绘图")
        return drawingToolbar();
    if (bar == u"公式审核")
        return auditingToolbar();
    if (bar == u"边框")
        return ids({"toolBorders"});
    if (bar == u"图表")
        return ids({"chartFormatPart", "chartType", "chartLegend", "-", "chartByRow", "chartByColumn"});
    if (bar == u"外部数据")
        return ids({"actionImportData", "-", "actionRefreshData"});
    if (bar == u"保护")
        return ids({"actionProtectSheet", "actionAllowEditRanges", "actionProtectWorkbook", "actionShareWorkbook"});
    if (bar == u"审阅")
        return ids({"reviewNewComment", "-", "reviewShowAll", "deleteComment"});
    if (bar == u"艺术字")
        return ids({"insertWordArt"});
    return {};
}

std::vector<CommandCategory> commandCategories()
{
    // A menu's commands, its submenus' too, each once; boxes and entries that
    // only show bars stay out.
    std::vector<CommandCategory> categories;
    std::function<void(const Menu &, QStringList &)> collect = [&](const Menu &menu, QStringList &into) {
        for (const Entry &e : menu) {
            if (e.id.isEmpty())
                collect(e.items, into);
            else if (e.id != QLatin1String("-") && !e.id.startsWith(QLatin1String("toolbar")) && !into.contains(e.id))
                into << e.id;
        }
    };
    for (const Entry &menu : menuBar()) {
        if (menu.name == QLatin1String("menuChart"))
            continue;
        CommandCategory c{menu.text.section(u'(', 0, 0), {}};
        collect(menu.items, c.commands);
        categories.push_back(c);
    }
    CommandCategory drawing{QStringLiteral("绘图"), {}};
    for (const QString &id : drawingToolbar()) {
        if (id != QLatin1String("-"))
            drawing.commands << id;
    }
    categories.push_back(drawing);
    return categories;
}

// A drawing object's right-click menu.
Menu objectMenu()
{
    return {submenu("组合(&G)", {item("objGroup"), item("objUngroup"), item("objRegroup")}),
            submenu("叠放次序(&R)", {item("bringToFront"), item("sendToBack"), item("bringForward"), item("sendBackward")}),
            separator(), item("deleteObject"), item("shapeDefaults"), item("formatObject"), item("hyperlink", "超链接(&H)...")};
}

// The 绘图 toolbar's 绘图 button.
Menu drawingMenu()
{
    return {item("objGroup"), item("objUngroup"), item("objRegroup"), separator(),
            submenu("叠放次序(&R)", {item("bringToFront"), item("sendToBack"), item("bringForward"), item("sendBackward")}),
            separator(),
            submenu("对齐或分布(&A)", {item("alignLeft"), item("alignCentre"), item("alignRight"), separator(), item("alignTop"),
                                      item("alignMiddle"), item("alignBottom"), separator(), item("distributeAcross"),
                                      item("distributeDown")}),
            submenu("旋转或翻转(&P)", {item("rotateFree"), item("rotateLeft"), item("rotateRight"), separator(),
                                      item("flipHorizontal"), item("flipVertical")}),
            separator(), item("shapeDefaults")};
}

QStringList drawingToolbar()
{
    return {QStringLiteral("drawingMenu"), QStringLiteral("selectObjects"), QStringLiteral("-"), QStringLiteral("insertAutoShape"),
            QStringLiteral("drawLine"), QStringLiteral("drawArrow"), QStringLiteral("drawRect"), QStringLiteral("drawOval"),
            QStringLiteral("textboxHorizontal"), QStringLiteral("textboxVertical"), QStringLiteral("insertWordArt"),
            QStringLiteral("orgChart"), QStringLiteral("insertClipArt"), QStringLiteral("insertPictureFile"), QStringLiteral("-"),
            QStringLiteral("drawFill"), QStringLiteral("drawLineColour"), QStringLiteral("drawFontColour"), QStringLiteral("-"),
            QStringLiteral("drawLineStyle"), QStringLiteral("drawDashStyle"), QStringLiteral("drawArrowStyle"),
            QStringLiteral("drawShadow"), QStringLiteral("draw3D")};
}

Menu chartMenu()
{
    return {item("chartFormatPart"), item("chartType"), item("chartData"), item("chartOptions"), item("chartLocation"),
            item("chart3DView"), separator(), item("chartClear")};
}

Menu chartSeriesMenu()
{
    return {item("chartFormatPart"), item("chartType"), item("chartData"), item("chartTrendline"), separator(), item("chartClear")};
}

QChar accelerator(const QString &text)
{
    for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2)) {
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toUpper();
    }
    return QChar();
}

QString entryText(const Entry &entry)
{
    if (!entry.text.isEmpty())
        return entry.text;
    const Command *command = find(entry.id);
    return command ? QString::fromUtf8(command->text) : QString();
}

} // namespace commands
