<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CourseLauncher</name>
    <message>
        <source>Cannot open the course folder &quot;%1&quot;. %2</source>
        <translation>无法打开课程文件夹“%1”。%2</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>无法创建文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot open voice file &quot;%1&quot;: %2</source>
        <translation>无法打开录音文件“%1”：%2</translation>
    </message>
    <message>
        <source>No MCI device open</source>
        <translation>没有打开的录音文件</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>It could not be read when the program started</source>
        <translation>程序启动时无法读取它</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>not an MP3 file</source>
        <translation>不是 MP3 文件</translation>
    </message>
    <message>
        <source>the sound server is no longer there</source>
        <translation>声音服务器已不在</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>Open course folder</source>
        <translation>打开课程文件夹</translation>
    </message>
</context>
<context>
    <name>OptionsReport</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数值</translation>
    </message>
    <message>
        <source>book %1, slot %2 names no lesson</source>
        <translation>第 %1 册第 %2 格不对应任何课</translation>
    </message>
    <message>
        <source>a Ctrl-Z byte ends the file here; the rest of it was not read</source>
        <translation>文件在此处被 Ctrl-Z 字节结束；其余部分未读取</translation>
    </message>
    <message>
        <source>These lines of &quot;%1&quot; could not be read and were left out; the old file is kept as &quot;%2&quot; when the lesson table is next written.</source>
        <translation>“%1”中的以下各行无法读取，已略去；下次写入课程表时，旧文件将保留为“%2”。</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>另有 %n 行</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PracticeStrip</name>
    <message>
        <source>|◀</source>
        <translation>|◀</translation>
    </message>
    <message>
        <source>Previous sentence (Ctrl+Left)</source>
        <translation>上一句（Ctrl+Left）</translation>
    </message>
    <message>
        <source>↺</source>
        <translation>↺</translation>
    </message>
    <message>
        <source>Repeat the sentence from its start (R)</source>
        <translation>从头重复这一句（R）</translation>
    </message>
    <message>
        <source>▶|</source>
        <translation>▶|</translation>
    </message>
    <message>
        <source>Next sentence (Ctrl+Right)</source>
        <translation>下一句（Ctrl+Right）</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>Loop the sentence (L)</source>
        <translation>单句循环（L）</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>The sentence loop moves to the sentence you step to</source>
        <translation>单句循环随你切换到的句子移动</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>跟读</translation>
    </message>
    <message>
        <source>Shadowing: each sentence, then a pause to say it after (S)</source>
        <translation>跟读：每句播放后停顿，让你跟着说（S）</translation>
    </message>
    <message>
        <source>∞</source>
        <translation>∞</translation>
    </message>
    <message>
        <source>How many times each sentence is heard (∞: until you go on)</source>
        <translation>每句听几遍（∞：直到你继续）</translation>
    </message>
    <message>
        <source>no pause</source>
        <extracomment>Shadowing: no pause after each hearing of a sentence.</extracomment>
        <translation>不停顿</translation>
    </message>
    <message>
        <source>The pause after each pass, in lengths of the sentence</source>
        <translation>每遍之后的停顿，以句子的长度计</translation>
    </message>
    <message>
        <source>one speed</source>
        <translation>单一速度</translation>
    </message>
    <message>
        <source>0.75→1</source>
        <translation>0.75→1</translation>
    </message>
    <message>
        <source>0.5→0.75→1</source>
        <translation>0.5→0.75→1</translation>
    </message>
    <message>
        <source>The speeds of the first passes</source>
        <translation>前几遍的速度</translation>
    </message>
    <message>
        <source>The pass being heard</source>
        <translation>正在听的遍数</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Keys (F1)</source>
        <translation>按键（F1）</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>Listening speed</source>
        <translation>听力速度</translation>
    </message>
    <message>
        <source>%1/∞</source>
        <translation>%1/∞</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>No voice file is open.</source>
        <translation>没有打开录音文件。</translation>
    </message>
    <message>
        <source>The sentences are not known yet: the voice file is still being analysed.</source>
        <translation>句子尚未确定：录音文件还在分析中。</translation>
    </message>
    <message>
        <source>No sentences were found in this lesson.</source>
        <translation>本课中没有找到句子。</translation>
    </message>
    <message>
        <source>This is the lesson&apos;s first sentence.</source>
        <translation>这是本课的第一句。</translation>
    </message>
    <message>
        <source>This is the lesson&apos;s last sentence.</source>
        <translation>这是本课的最后一句。</translation>
    </message>
    <message>
        <source>pause ×½</source>
        <extracomment>Shadowing: a pause half as long as the sentence.</extracomment>
        <translation>停顿 ×½</translation>
    </message>
    <message>
        <source>pause ×1</source>
        <extracomment>Shadowing: a pause as long as the sentence.</extracomment>
        <translation>停顿 ×1</translation>
    </message>
    <message>
        <source>pause ×1½</source>
        <extracomment>Shadowing: a pause one and a half times the sentence.</extracomment>
        <translation>停顿 ×1½</translation>
    </message>
    <message>
        <source>pause ×2</source>
        <extracomment>Shadowing: a pause twice as long as the sentence.</extracomment>
        <translation>停顿 ×2</translation>
    </message>
</context>
<context>
    <name>ReadError</name>
    <message>
        <source>It is a link to a file that is not there</source>
        <translation>它是指向一个不存在的文件的链接</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>It is larger than %1 MB, more than any file of its kind</source>
        <translation>它大于 %1 MB，超过了这类文件应有的大小</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
</context>
<context>
    <name>SaveOptions</name>
    <message>
        <source>The options file &quot;%1&quot; could not be read when the program started, so the lesson table does not hold what it holds. Write the lesson table over it?</source>
        <translation>程序启动时无法读取选项文件“%1”，所以课程表中没有它的内容。要用课程表覆盖它吗？</translation>
    </message>
</context>
<context>
    <name>StoreProblemText</name>
    <message>
        <source>The progress store cannot be opened.</source>
        <translation>无法打开学习记录库。</translation>
    </message>
    <message>
        <source>The progress store is damaged; it is left as it is.</source>
        <translation>学习记录库已损坏，保持原样未动。</translation>
    </message>
    <message>
        <source>The progress store was written by a newer PrjQVL; it is left as it is.</source>
        <translation>学习记录库由更新版本的 PrjQVL 写入，保持原样未动。</translation>
    </message>
    <message>
        <source>The progress store is read-only.</source>
        <translation>学习记录库是只读的。</translation>
    </message>
    <message>
        <source>The progress store is busy in another program.</source>
        <translation>学习记录库正被另一个程序占用。</translation>
    </message>
    <message>
        <source>The disk of the progress store is full.</source>
        <translation>学习记录库所在的磁盘已满。</translation>
    </message>
    <message>
        <source>The progress store failed: %1</source>
        <translation>学习记录库出错：%1</translation>
    </message>
    <message>
        <source>What you do now is not kept.</source>
        <translation>现在的学习不会被记录。</translation>
    </message>
</context>
<context>
    <name>StudyKeyMap</name>
    <message>
        <source>Play or pause</source>
        <translation>播放或暂停</translation>
    </message>
    <message>
        <source>5 s back within the lesson</source>
        <translation>在本课内后退 5 秒</translation>
    </message>
    <message>
        <source>5 s forward within the lesson</source>
        <translation>在本课内前进 5 秒</translation>
    </message>
    <message>
        <source>1 s back</source>
        <translation>后退 1 秒</translation>
    </message>
    <message>
        <source>1 s forward</source>
        <translation>前进 1 秒</translation>
    </message>
    <message>
        <source>Previous sentence</source>
        <translation>上一句</translation>
    </message>
    <message>
        <source>Next sentence</source>
        <translation>下一句</translation>
    </message>
    <message>
        <source>Repeat the sentence from its start</source>
        <translation>从头重复这一句</translation>
    </message>
    <message>
        <source>Loop the sentence on or off</source>
        <translation>开关单句循环</translation>
    </message>
    <message>
        <source>Shadowing on or off</source>
        <translation>开关跟读</translation>
    </message>
    <message>
        <source>Slower by 0.05</source>
        <translation>减慢 0.05</translation>
    </message>
    <message>
        <source>Faster by 0.05</source>
        <translation>加快 0.05</translation>
    </message>
    <message>
        <source>Speed back to 1.00</source>
        <translation>速度恢复为 1.00</translation>
    </message>
    <message>
        <source>Previous lesson</source>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next lesson</source>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Larger text in the panes</source>
        <translation>放大文本</translation>
    </message>
    <message>
        <source>Smaller text in the panes</source>
        <translation>缩小文本</translation>
    </message>
    <message>
        <source>Hide or show the Chinese pane</source>
        <translation>隐藏或显示中文窗格</translation>
    </message>
    <message>
        <source>This key map</source>
        <translation>本按键表</translation>
    </message>
    <message>
        <source>the same</source>
        <translation>同上</translation>
    </message>
    <message>
        <source> or </source>
        <translation> 或 </translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>In a text pane</source>
        <translation>在文本窗格中</translation>
    </message>
    <message>
        <source>Does</source>
        <translation>作用</translation>
    </message>
    <message>
        <source>Tab leaves a text pane. Enter presses the button or box that has the focus.</source>
        <translation>Tab 键离开文本窗格。Enter 键按下拥有焦点的按钮或复选框。</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Quorvel English Learning</source>
        <translation>Quorvel 英语学习</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Open course folder…</source>
        <translation>打开课程文件夹…</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选定</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>AMT</source>
        <translation>排版</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Analysing the voice file</source>
        <translation>正在分析录音文件</translation>
    </message>
    <message>
        <source> (no sound output)</source>
        <translation>（无声音输出）</translation>
    </message>
    <message>
        <source>There is no course in the folder &quot;%1&quot;.

A course folder holds the lessons&apos; voice files (*.mp3), the lesson table prjqvl.ini and the book folders qvl1 to qvl4. Open the folder where your course is.</source>
        <translation>文件夹“%1”中没有课程。

课程文件夹中有各课的录音文件（*.mp3）、课程表 prjqvl.ini 以及各册的文件夹 qvl1 至 qvl4。请打开你的课程所在的文件夹。</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>No voice file is open.</source>
        <translation>没有打开录音文件。</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>The lesson table could not be saved to the options file. Close without saving it?</source>
        <translation>课程表无法保存到选项文件。不保存就关闭吗？</translation>
    </message>
    <message>
        <source>The English text has changes that are not saved. Save them?</source>
        <translation>英文文本有未保存的修改。要保存吗？</translation>
    </message>
    <message>
        <source>The Chinese text has changes that are not saved. Save them?</source>
        <translation>中文文本有未保存的修改。要保存吗？</translation>
    </message>
    <message>
        <source>The texts could not be saved. Close without saving them?</source>
        <translation>文本无法保存。不保存就关闭吗？</translation>
    </message>
</context>
<context>
    <name>TFormPropose</name>
    <message>
        <source>Proposed Marks</source>
        <translation>建议的标记</translation>
    </message>
    <message>
        <source>From lesson</source>
        <translation>起始课</translation>
    </message>
    <message>
        <source>Propose</source>
        <translation>建议</translation>
    </message>
    <message>
        <source>Lesson</source>
        <translation>课</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>把握</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Lesson %1</source>
        <translation>第 %1 课</translation>
    </message>
    <message>
        <source>The voice file is not analysed yet: propose again once it is.</source>
        <translation>录音文件尚未分析完：分析完后请再建议一次。</translation>
    </message>
    <message numerus="yes">
        <source>%n lesson(s) proposed in %1.</source>
        <extracomment>After &quot;Propose&quot;: how many lessons got proposed marks, and from which voice file.</extracomment>
        <translation>
            <numerusform>已从 %1 建议了 %n 课的标记。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Marks of %n lesson(s) stored; &quot;PrjQVL.ini&quot; writes them.</source>
        <extracomment>After &quot;Apply&quot;: the lessons whose marks went into the lesson table, which the button &quot;PrjQVL.ini&quot; (a file name, kept as it is) writes to disk.</extracomment>
        <translation>
            <numerusform>已存入 %n 课的标记；按“PrjQVL.ini”写入文件。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormSet</name>
    <message>
        <source>Datum Setting</source>
        <translation>课程数据设置</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next Lesson</source>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>&lt;&lt;       1 second</source>
        <translation>&lt;&lt;       1 秒</translation>
    </message>
    <message>
        <source>1 second       &gt;&gt;</source>
        <translation>1 秒       &gt;&gt;</translation>
    </message>
    <message>
        <source>At</source>
        <translation>到</translation>
    </message>
    <message>
        <source>&lt;&lt;  50 ms</source>
        <translation>&lt;&lt;  50 毫秒</translation>
    </message>
    <message>
        <source>50 ms  &gt;&gt;</source>
        <translation>50 毫秒  &gt;&gt;</translation>
    </message>
    <message>
        <source>Int</source>
        <translation>取整</translation>
    </message>
    <message>
        <source>m</source>
        <translation>分</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Voice File Select</source>
        <translation>选择录音文件</translation>
    </message>
    <message>
        <source>Mark Start</source>
        <translation>标记起点</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Mark End</source>
        <translation>标记终点</translation>
    </message>
    <message>
        <source>Play / Pause</source>
        <translation>播放 / 暂停</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>保存文本</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Save Options</source>
        <translation>保存选项</translation>
    </message>
    <message>
        <source>End</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Thr</source>
        <translation>试听</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>吸附</translation>
    </message>
    <message>
        <source>Propose</source>
        <translation>建议</translation>
    </message>
    <message>
        <source>The voice file is not analysed yet: nothing to snap to.</source>
        <translation>录音文件尚未分析完：没有可吸附的停顿。</translation>
    </message>
    <message>
        <source>No pause within 1.5 s of the start mark: it stays.</source>
        <translation>起点标记 1.5 秒内没有停顿：标记不变。</translation>
    </message>
    <message>
        <source>No pause within 1.5 s of the end mark: it stays.</source>
        <translation>终点标记 1.5 秒内没有停顿：标记不变。</translation>
    </message>
    <message>
        <source>Both marks sit in the pauses beside the lesson&apos;s speech.</source>
        <translation>两个标记都已位于本课语音两侧的停顿中。</translation>
    </message>
</context>
<context>
    <name>Waveform</name>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
</context>
<context>
    <name>qvl::ProgressWindow</name>
    <message>
        <source>Progress</source>
        <translation>学习进度</translation>
    </message>
    <message>
        <source>Minutes listened, last 30 days</source>
        <translation>近 30 天每天听的分钟数</translation>
    </message>
    <message>
        <source>Dictation scores per lesson (%)</source>
        <translation>各课听写得分（%）</translation>
    </message>
    <message numerus="yes">
        <source>%n sentence(s) due for review today</source>
        <translation>
            <numerusform>今天有 %n 个句子待复习</numerusform>
        </translation>
    </message>
    <message>
        <source>Days studied in the last 30 days: %1</source>
        <translation>近 30 天学习天数：%1</translation>
    </message>
</context>
</TS>
