#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"
#include "UObject/Registration.h"

DECLARE_LOG_CATEGORY_EXTERN(LogDataTable, Log, All)

// Rows of one reflected struct, keyed by name. Filled from JSON
// (docs/data-tables.md): an array of objects, each with "Name" and the
// struct's fields. The rows live in one block, RowStride bytes apart, in the
// order they were read; changing the row struct empties the table.
class UDataTable : public UObject
{
	DECLARE_CLASS_BODY(UDataTable, UObject)
public:
	UDataTable() = default;
	~UDataTable() override;

	const UScriptStruct* GetRowStruct() const { return RowStruct; }
	// Sets the struct of the rows; a different struct empties the table first.
	void SetRowStruct(UScriptStruct* InRowStruct);

	// Replaces the rows with those of the JSON text. Returns the problems
	// found (each also logged); with any problem the table keeps its rows.
	TArray<FString> CreateTableFromJSONString(const FString& InString);
	// The same, from a UTF-8 (or UTF-16 with a byte order mark) file.
	TArray<FString> CreateTableFromJSONFile(const FString& FilePath);
	void EmptyTable();

	// The row of that name, or null (with a warning when bWarnIfRowMissing).
	// T must be the row struct or one of its bases, else null with an error.
	template <class T>
	T* FindRow(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing = true) const
	{
		if (!CheckRowType(QLX::Private::StructOf<T>(), ContextString)) return nullptr;
		return reinterpret_cast<T*>(FindRowChecked(RowName, ContextString, bWarnIfRowMissing));
	}
	// The row's bytes without a type check; null when absent.
	uint8* FindRowUnchecked(FName RowName) const;
	// Row names in row order.
	TArray<FName> GetRowNames() const { return RowNames; }
	int32 GetNumRows() const { return RowNames.Num(); }
	template <class T>
	void GetAllRows(const TCHAR* ContextString, TArray<T*>& OutRows) const
	{
		OutRows.Reset();
		if (!CheckRowType(QLX::Private::StructOf<T>(), ContextString)) return;
		for (int32 Index = 0; Index < RowNames.Num(); ++Index) OutRows.Add(reinterpret_cast<T*>(RowAt(Index)));
	}

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	bool CheckRowType(const UScriptStruct* Requested, const TCHAR* ContextString) const;
	uint8* FindRowChecked(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing) const;
	uint8* RowAt(int32 Index) const { return RowBlock + static_cast<size_t>(Index) * static_cast<size_t>(RowStride); }
	void FreeRows();

	UScriptStruct* RowStruct = nullptr;
	// Invariant: RowBlock holds RowNames.Num() constructed values of RowStruct,
	// RowStride bytes apart (the struct's size rounded up to its alignment);
	// RowIndex maps each name to its row; names are unique and not None.
	uint8* RowBlock = nullptr;
	int32 RowStride = 0;
	int32 RowAlignment = 1;
	TArray<FName> RowNames;
	TMap<FName, int32> RowIndex;
};
