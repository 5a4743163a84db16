// The names of the standard terminfo capabilities in the order of their
// values in a compiled entry (term(5)): booleans, numbers and strings. Each
// table is one string of names ended by NULs, so that it needs no
// relocation and costs the program no private page at start-up.
#pragma once

namespace oq::platform::terminal::terminfo_names {

// 44 names.
constexpr char kBooleanNames[] =
    "bw\0" "am\0" "xsb\0" "xhp\0" "xenl\0" "eo\0" "gn\0" "hc\0" "km\0" "hs\0" "in\0" "da\0" "db\0" "mir\0"
    "msgr\0" "os\0" "eslok\0" "xt\0" "hz\0" "ul\0" "xon\0" "nxon\0" "mc5i\0" "chts\0" "nrrmc\0" "npc\0"
    "ndscr\0" "ccc\0" "bce\0" "hls\0" "xhpa\0" "crxm\0" "daisy\0" "xvpa\0" "sam\0" "cpix\0" "lpix\0" "OTbs\0"
    "OTns\0" "OTnc\0" "OTMT\0" "OTNL\0" "OTpt\0" "OTxr\0";
constexpr int kBooleanCount = 44;

// 39 names.
constexpr char kNumberNames[] =
    "cols\0" "it\0" "lines\0" "lm\0" "xmc\0" "pb\0" "vt\0" "wsl\0" "nlab\0" "lh\0" "lw\0" "ma\0" "wnum\0"
    "colors\0" "pairs\0" "ncv\0" "bufsz\0" "spinv\0" "spinh\0" "maddr\0" "mjump\0" "mcs\0" "mls\0" "npins\0"
    "orc\0" "orl\0" "orhi\0" "orvi\0" "cps\0" "widcs\0" "btns\0" "bitwin\0" "bitype\0" "OTug\0" "OTdC\0"
    "OTdN\0" "OTdB\0" "OTdT\0" "OTkn\0";
constexpr int kNumberCount = 39;

// 414 names.
constexpr char kStringNames[] =
    "cbt\0" "bel\0" "cr\0" "csr\0" "tbc\0" "clear\0" "el\0" "ed\0" "hpa\0" "cmdch\0" "cup\0" "cud1\0" "home\0"
    "civis\0" "cub1\0" "mrcup\0" "cnorm\0" "cuf1\0" "ll\0" "cuu1\0" "cvvis\0" "dch1\0" "dl1\0" "dsl\0" "hd\0"
    "smacs\0" "blink\0" "bold\0" "smcup\0" "smdc\0" "dim\0" "smir\0" "invis\0" "prot\0" "rev\0" "smso\0"
    "smul\0" "ech\0" "rmacs\0" "sgr0\0" "rmcup\0" "rmdc\0" "rmir\0" "rmso\0" "rmul\0" "flash\0" "ff\0" "fsl\0"
    "is1\0" "is2\0" "is3\0" "if\0" "ich1\0" "il1\0" "ip\0" "kbs\0" "ktbc\0" "kclr\0" "kctab\0" "kdch1\0"
    "kdl1\0" "kcud1\0" "krmir\0" "kel\0" "ked\0" "kf0\0" "kf1\0" "kf10\0" "kf2\0" "kf3\0" "kf4\0" "kf5\0"
    "kf6\0" "kf7\0" "kf8\0" "kf9\0" "khome\0" "kich1\0" "kil1\0" "kcub1\0" "kll\0" "knp\0" "kpp\0" "kcuf1\0"
    "kind\0" "kri\0" "khts\0" "kcuu1\0" "rmkx\0" "smkx\0" "lf0\0" "lf1\0" "lf10\0" "lf2\0" "lf3\0" "lf4\0"
    "lf5\0" "lf6\0" "lf7\0" "lf8\0" "lf9\0" "rmm\0" "smm\0" "nel\0" "pad\0" "dch\0" "dl\0" "cud\0" "ich\0"
    "indn\0" "il\0" "cub\0" "cuf\0" "rin\0" "cuu\0" "pfkey\0" "pfloc\0" "pfx\0" "mc0\0" "mc4\0" "mc5\0"
    "rep\0" "rs1\0" "rs2\0" "rs3\0" "rf\0" "rc\0" "vpa\0" "sc\0" "ind\0" "ri\0" "sgr\0" "hts\0" "wind\0"
    "ht\0" "tsl\0" "uc\0" "hu\0" "iprog\0" "ka1\0" "ka3\0" "kb2\0" "kc1\0" "kc3\0" "mc5p\0" "rmp\0" "acsc\0"
    "pln\0" "kcbt\0" "smxon\0" "rmxon\0" "smam\0" "rmam\0" "xonc\0" "xoffc\0" "enacs\0" "smln\0" "rmln\0"
    "kbeg\0" "kcan\0" "kclo\0" "kcmd\0" "kcpy\0" "kcrt\0" "kend\0" "kent\0" "kext\0" "kfnd\0" "khlp\0"
    "kmrk\0" "kmsg\0" "kmov\0" "knxt\0" "kopn\0" "kopt\0" "kprv\0" "kprt\0" "krdo\0" "kref\0" "krfr\0"
    "krpl\0" "krst\0" "kres\0" "ksav\0" "kspd\0" "kund\0" "kBEG\0" "kCAN\0" "kCMD\0" "kCPY\0" "kCRT\0" "kDC\0"
    "kDL\0" "kslt\0" "kEND\0" "kEOL\0" "kEXT\0" "kFND\0" "kHLP\0" "kHOM\0" "kIC\0" "kLFT\0" "kMSG\0" "kMOV\0"
    "kNXT\0" "kOPT\0" "kPRV\0" "kPRT\0" "kRDO\0" "kRPL\0" "kRIT\0" "kRES\0" "kSAV\0" "kSPD\0" "kUND\0" "rfi\0"
    "kf11\0" "kf12\0" "kf13\0" "kf14\0" "kf15\0" "kf16\0" "kf17\0" "kf18\0" "kf19\0" "kf20\0" "kf21\0"
    "kf22\0" "kf23\0" "kf24\0" "kf25\0" "kf26\0" "kf27\0" "kf28\0" "kf29\0" "kf30\0" "kf31\0" "kf32\0"
    "kf33\0" "kf34\0" "kf35\0" "kf36\0" "kf37\0" "kf38\0" "kf39\0" "kf40\0" "kf41\0" "kf42\0" "kf43\0"
    "kf44\0" "kf45\0" "kf46\0" "kf47\0" "kf48\0" "kf49\0" "kf50\0" "kf51\0" "kf52\0" "kf53\0" "kf54\0"
    "kf55\0" "kf56\0" "kf57\0" "kf58\0" "kf59\0" "kf60\0" "kf61\0" "kf62\0" "kf63\0" "el1\0" "mgc\0" "smgl\0"
    "smgr\0" "fln\0" "sclk\0" "dclk\0" "rmclk\0" "cwin\0" "wingo\0" "hup\0" "dial\0" "qdial\0" "tone\0"
    "pulse\0" "hook\0" "pause\0" "wait\0" "u0\0" "u1\0" "u2\0" "u3\0" "u4\0" "u5\0" "u6\0" "u7\0" "u8\0"
    "u9\0" "op\0" "oc\0" "initc\0" "initp\0" "scp\0" "setf\0" "setb\0" "cpi\0" "lpi\0" "chr\0" "cvr\0"
    "defc\0" "swidm\0" "sdrfq\0" "sitm\0" "slm\0" "smicm\0" "snlq\0" "snrmq\0" "sshm\0" "ssubm\0" "ssupm\0"
    "sum\0" "rwidm\0" "ritm\0" "rlm\0" "rmicm\0" "rshm\0" "rsubm\0" "rsupm\0" "rum\0" "mhpa\0" "mcud1\0"
    "mcub1\0" "mcuf1\0" "mvpa\0" "mcuu1\0" "porder\0" "mcud\0" "mcub\0" "mcuf\0" "mcuu\0" "scs\0" "smgb\0"
    "smgbp\0" "smglp\0" "smgrp\0" "smgt\0" "smgtp\0" "sbim\0" "scsd\0" "rbim\0" "rcsd\0" "subcs\0" "supcs\0"
    "docr\0" "zerom\0" "csnm\0" "kmous\0" "minfo\0" "reqmp\0" "getm\0" "setaf\0" "setab\0" "pfxl\0" "devt\0"
    "csin\0" "s0ds\0" "s1ds\0" "s2ds\0" "s3ds\0" "smglr\0" "smgtb\0" "birep\0" "binel\0" "bicr\0" "colornm\0"
    "defbi\0" "endbi\0" "setcolor\0" "slines\0" "dispc\0" "smpch\0" "rmpch\0" "smsc\0" "rmsc\0" "pctrm\0"
    "scesc\0" "scesa\0" "ehhlm\0" "elhlm\0" "elohlm\0" "erhlm\0" "ethlm\0" "evhlm\0" "sgr1\0" "slength\0"
    "OTi2\0" "OTrs\0" "OTnl\0" "OTbc\0" "OTko\0" "OTma\0" "OTG2\0" "OTG3\0" "OTG1\0" "OTG4\0" "OTGR\0"
    "OTGL\0" "OTGU\0" "OTGD\0" "OTGH\0" "OTGV\0" "OTGC\0" "meml\0" "memu\0" "box1\0";
constexpr int kStringCount = 414;
}  // namespace oq::platform::terminal::terminfo_names
